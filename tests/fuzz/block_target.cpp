// Fuzz target: any bytes as a document block, of the form its marker gives:
// 10,011 of them as a classic block, 64,016 as a large one. A damaged block
// is refused with its message and exit code 1; a sound one gets an index
// that agrees, entry by entry, with the reference reading of the block.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/sim/sim.h"
#include "reference.h"
#include "text/index.h"

namespace {

BlockProblem Expected(fuzz::Verdict verdict) {
    switch (verdict) {
        case fuzz::Verdict::Sound: return BlockProblem::None;
        case fuzz::Verdict::NoText: return BlockProblem::NoText;
        case fuzz::Verdict::TooLong: return BlockProblem::TextTooLong;
        case fuzz::Verdict::OpenHeader: return BlockProblem::OpenHeader;
        case fuzz::Verdict::TooManyLines: return BlockProblem::TooManyLines;
    }
    return BlockProblem::None;
}

// A damaged block on the simulated PC: the message on standard output, exit 1.
void CheckRefused(const std::vector<uint8_t>& block, BlockProblem problem) {
    sim::SimConfig config;
    config.block = block;
    const sim::SimResult result = sim::Run(config);
    PString message;
    DescribeBlockProblem(problem, LayoutOf(FormOfBlock(block.data())), message);
    const std::string text(reinterpret_cast<const char*>(message.Chars), message.Length);
    FUZZ_CHECK(result.fault.empty(), "simulator fault: %s", result.fault.c_str());
    FUZZ_CHECK(result.ended && result.exitCode == 1, "a damaged block must end the run with exit 1");
    FUZZ_CHECK(text.rfind("Document block damaged: ", 0) == 0, "message \"%s\"", text.c_str());
    FUZZ_CHECK(result.RowText(1).compare(0, text.size(), text) == 0, "row 1 shows \"%s\", not the message",
               result.RowText(1).c_str());
}

// The reader's index of a sound block against the reference.
void CheckIndex(const DocumentIndex& index, const std::vector<uint8_t>& block) {
    const fuzz::RefDoc doc = fuzz::ReadDoc(block.data());

    FUZZ_CHECK(index.EndPos == doc.endPos, "EndPos %u, expected %u", index.EndPos, doc.endPos);
    FUZZ_CHECK(index.BodyStart == doc.bodyStart, "BodyStart %u, expected %u", index.BodyStart, doc.bodyStart);
    FUZZ_CHECK(index.LastLine == doc.lastLine, "LastLine %u, expected %u", index.LastLine, doc.lastLine);
    for (uint32_t k = 1; k <= doc.lastLine + 1u; ++k)
        FUZZ_CHECK(index.LineTable[k] == doc.lineStart[k], "LineTable[%u] = %u, expected %u", k, index.LineTable[k],
                   doc.lineStart[k]);
    FUZZ_CHECK(index.LineTable[doc.lastLine + 2] == kPastEndMark, "no end mark after LineTable[%u]",
               doc.lastLine + 1);
    FUZZ_CHECK(index.MenuPickCount == doc.picks.size(), "%u menu picks, expected %zu", index.MenuPickCount,
               doc.picks.size());
    for (size_t n = 0; n < doc.picks.size(); ++n)
        FUZZ_CHECK(index.MenuPickTable[n + 1] == doc.picks[n], "pick %zu at %u, expected %u", n + 1,
                   index.MenuPickTable[n + 1], doc.picks[n]);
    FUZZ_CHECK(index.PrintAllowed == (doc.headerByte == 'p'), "PrintAllowed wrong for header byte %u",
               doc.headerByte);
    FUZZ_CHECK(index.FileAllowed == (doc.headerByte == 'f'), "FileAllowed wrong for header byte %u",
               doc.headerByte);

    // LineOf is monotonic: both sides of a line start show it right there.
    // Sampled lines keep a run short; the last few are always among them.
    const auto checkLineOf = [&](uint32_t p, uint32_t line) {
        const uint16_t got = LineOf(index, static_cast<uint16_t>(p));
        FUZZ_CHECK(got == line, "LineOf(%u) = %u, expected %u", p, got, line);
    };
    checkLineOf(0, 1);
    checkLineOf(doc.endPos + 2u, doc.lastLine ? doc.lastLine : 1);
    const uint32_t step = doc.lastLine / 64 + 1;
    for (uint32_t k = 1; k <= doc.lastLine; k += k + 3 > doc.lastLine ? 1 : step) {
        checkLineOf(doc.lineStart[k], k);
        checkLineOf(doc.lineStart[k + 1] - 1u, k);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block(data, data + size);
    if (block.size() < fuzz::kBlockBytes) block.resize(fuzz::kBlockBytes, ' ');
    block.resize(fuzz::FormOf(block.data()).blockBytes, ' ');
    const BlockProblem expected = Expected(fuzz::Judge(block.data()));
    // The block in a buffer of exactly its size, so a read past it is caught.
    static DocumentIndex index;
    std::memset(&index, 0, sizeof index);
    const BlockProblem problem = CheckAndIndexBlock(index, block.data());
    FUZZ_CHECK(problem == expected, "block check says %d, expected %d", static_cast<int>(problem),
               static_cast<int>(expected));
    if (problem != BlockProblem::None) {
        CheckRefused(block, problem);
    } else {
        CheckIndex(index, block);
    }
    return 0;
}
