// The diagnostics' order, their lines, and what of them the report shows.
#include "diagnostics.h"

#include <algorithm>
#include <map>

#include "text_utils.h"

namespace docpack {

void SortBySource(std::vector<Diagnostic>& diagnostics) {
    std::stable_sort(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.pos.line != b.pos.line ? a.pos.line < b.pos.line : a.pos.column < b.pos.column;
    });
}

std::string FormatDiagnostic(const std::string& sourceName, const Diagnostic& d) {
    const char* what = d.warning ? ": warning: " : ": error: ";
    if (d.pos.line == 0) return sourceName + what + d.message;
    return sourceName + ":" + std::to_string(d.pos.line) + ":" + std::to_string(d.pos.column) + what + d.message;
}

// Expects the list already sorted by SortBySource, since the quiet stretch is measured forward
// from line to line. The pointers lead into the caller's vector, so it must outlive them and stay
// unchanged.
std::vector<const Diagnostic*> ShownDiagnostics(const std::vector<Diagnostic>& diagnostics) {
    std::vector<const Diagnostic*> shown;
    size_t errors = 0, warnings = 0;
    std::map<std::string, int> toldOn;  // kind: the line it was last told on
    for (const Diagnostic& d : diagnostics) {
        if (!d.warning) {
            if (errors++ < kMaxErrorsShown) shown.push_back(&d);
            continue;
        }
        const std::string& kind = d.kind.empty() ? d.message : d.kind;
        const auto told = toldOn.find(kind);
        if (told != toldOn.end() && d.pos.line - told->second < kKindQuietLines) continue;
        toldOn[kind] = d.pos.line;
        // The kind was noted above even if the cap now drops this warning.
        if (warnings++ < kMaxWarningsShown) shown.push_back(&d);
    }
    return shown;
}

bool Report(const std::string& sourceName, const std::vector<Diagnostic>& diagnostics, std::ostream& err) {
    const std::vector<const Diagnostic*> shown = ShownDiagnostics(diagnostics);
    size_t errors = 0, errorsShown = 0, warningsShown = 0;
    for (const Diagnostic& d : diagnostics) errors += d.warning ? 0 : 1;
    // Two passes over the one list put errors ahead of warnings, each group still in source order.
    for (bool warnings : {false, true}) {
        for (const Diagnostic* d : shown) {
            if (d->warning != warnings) continue;
            err << FormatDiagnostic(sourceName, *d) << "\n";
            ++(warnings ? warningsShown : errorsShown);
        }
    }
    // Counts every warning, so the difference covers both quiet repeats and those over the cap.
    const size_t warnings = diagnostics.size() - errors;
    if (warnings > warningsShown) {
        err << "docpack: " << WithThousands(warnings) << " warnings, " << WithThousands(warningsShown)
            << " shown: one of a kind in any " << kKindQuietLines << " source lines, at most "
            << kMaxWarningsShown << "\n";
    }
    if (errors > 0) {
        err << "docpack: " << WithThousands(errors) << (errors == 1 ? " error" : " errors") << " in " << sourceName
            << (errors > errorsShown ? ", the first " + std::to_string(errorsShown) + " shown" : "")
            << "; nothing written\n";
    }
    return errors == 0;
}

}  // namespace docpack
