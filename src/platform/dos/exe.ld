/* The layout of an .EXE that keeps its document outside its own segment:
   the MZ header; the document block in paragraphs of its own; the program's
   segment as in a .COM (256 bytes that the start-up fills with a copy of the
   PSP, the image from 100h, then .bss and the stack); then the line table in
   a segment of its own, which is not in the file. Every segment is found
   from CS at start-up, so the header lists no relocations. The link fails
   when the program's segment passes FFF0h. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_BYTES = DEFINED(STACK_BYTES) ? STACK_BYTES : 0x2000;
HEADER_BYTES = 32;
__psp = 0;

SECTIONS
{
    /* VMAs far above the program's segment, which no code reaches: only
       their place in the file counts. */
    .header 0x200000 : AT(0) {
        SHORT(0x5A4D)                              /* "MZ" */
        SHORT(__file_bytes % 512)                  /* bytes in the last 512-byte page */
        SHORT((__file_bytes + 511) / 512)          /* pages in the file */
        SHORT(0)                                   /* relocations */
        SHORT(HEADER_BYTES / 16)                   /* header paragraphs */
        SHORT(__extra_paragraphs)                  /* memory beyond the load module: at least */
        SHORT(__extra_paragraphs)                  /* and at most */
        SHORT(__segment_paragraph)                 /* SS, from the load module's start */
        SHORT(__stack_top)                         /* SP */
        SHORT(0)                                   /* checksum, unused */
        SHORT(_start)                              /* IP */
        SHORT(__segment_paragraph)                 /* CS */
        SHORT(0x1C)                                /* the (empty) relocation table */
        SHORT(0)                                   /* overlay */
        . = HEADER_BYTES;
    }
    .document 0x100000 : AT(HEADER_BYTES) {
        KEEP(*(.data.*documentBlock*))
        . = ALIGN(16);
    }
    __segment_paragraph = SIZEOF(.document) / 16;
    __document_paragraphs = __segment_paragraph;
    __image_lma = HEADER_BYTES + SIZEOF(.document);

    . = 0x100;
    .text : AT(__image_lma + ADDR(.text)) {
        KEEP(*(.startup))
        *(.text.unlikely .text.unlikely.*)
        *(.text.startup .text.startup.*)
        *(.text .text.*)
    }
    .rodata : AT(__image_lma + ADDR(.rodata)) { *(.rodata .rodata.*) }
    .init_array : AT(__image_lma + ADDR(.init_array)) ALIGN(4) {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array .ctors .ctors.*))
        __init_array_end = .;
    }
    .data : AT(__image_lma + ADDR(.data)) { *(.data .data.*) }
    __image_end = .;
    .bss (NOLOAD) : ALIGN(4) {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }
    __stack_top = ALIGN(__bss_end, 4) + STACK_BYTES;
    ASSERT(__stack_top <= 0xFFF0, "image + .bss + stack pass FFF0h: the program does not fit in its segment")

    /* The line table from offset 0 of the paragraph after the stack. */
    .lines ALIGN(__stack_top, 16) (NOLOAD) : { KEEP(*(.lines)) }
    __lines_paragraph = ADDR(.lines) / 16;
    __end_paragraph = (ADDR(.lines) + SIZEOF(.lines) + 15) / 16;

    __file_bytes = __image_lma + __image_end;
    __extra_paragraphs = __end_paragraph - (__image_end + 15) / 16;
    ASSERT(SIZEOF(.document) > 0, "no document block in the program")
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
