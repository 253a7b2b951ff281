// Errors and warnings of a source, each of a kind, and the report that keeps
// them readable: the first 50 errors, at most one warning of a kind in any 10
// source lines, and the counts of what was left out.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace docpack {

struct SourcePos {
    int line = 1;    // 0: not in the source (a command-line option's text)
    int column = 1;  // characters (code points) from 1; bytes with --raw
};

struct Diagnostic {
    SourcePos pos;
    bool warning = false;
    std::string message;
    // Warnings of one kind in nearby lines are told once; without a kind the
    // message itself is the kind.
    std::string kind;
};

// Where the stages of a pack put what they tell: one call with a kind, a
// position and the text.
class DiagnosticSink {
public:
    explicit DiagnosticSink(std::vector<Diagnostic>& into) : into_(into) {}
    void Warn(std::string kind, SourcePos pos, std::string message) {
        into_.push_back({pos, true, std::move(message), std::move(kind)});
    }
    void Error(std::string kind, SourcePos pos, std::string message) {
        into_.push_back({pos, false, std::move(message), std::move(kind)});
    }
    std::vector<Diagnostic>& All() { return into_; }

private:
    std::vector<Diagnostic>& into_;
};

// In source order (line, then column); equal places keep their order.
void SortBySource(std::vector<Diagnostic>& diagnostics);

// "NAME:LINE:COLUMN: error: message" (or "warning:"); "NAME: warning: ..."
// for line 0.
std::string FormatDiagnostic(const std::string& sourceName, const Diagnostic& d);

constexpr size_t kMaxErrorsShown = 50;
constexpr size_t kMaxWarningsShown = 50;
constexpr int kKindQuietLines = 10;  // a kind told on line n is not told again before line n + 10

// The diagnostics worth showing, in source order: the first kMaxErrorsShown
// errors, and the warnings that open a kind's quiet stretch, up to
// kMaxWarningsShown.
std::vector<const Diagnostic*> ShownDiagnostics(const std::vector<Diagnostic>& diagnostics);

// Prints the shown errors, then the shown warnings, then a line with the
// count of each that was left out and, with errors, that nothing was
// written; true when there is no error.
bool Report(const std::string& sourceName, const std::vector<Diagnostic>& diagnostics, std::ostream& err);

}  // namespace docpack
