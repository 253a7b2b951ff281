// Filling the menu picks and choosing key digits over the numbered lines.
#include "markdown_labels.h"

#include <cstdint>
#include <map>

namespace docpack::md {

namespace {

constexpr size_t kPickLines = 99;  // links in lines 1-99 are menu picks
constexpr int kPicks = 9;

bool HasLink(const Line& line) {
    for (const Atom& a : line.atoms) {
        if (a.target >= 0) return true;
    }
    return false;
}

// A label: a digit right before a link, as the reader finds it.
struct Label {
    size_t line;
    size_t atom;
    int digit;   // 0: a key still to choose
    int target;  // the anchor its link leads to
};

std::vector<Label> Labels(const std::vector<BodyLine>& body) {
    std::vector<Label> labels;
    for (size_t l = 0; l < body.size(); ++l) {
        const Run& atoms = body[l].line.atoms;
        for (size_t i = 1; i < atoms.size(); ++i) {
            const Atom& before = atoms[i - 1];
            if (atoms[i].target < 0 || before.target >= 0 || before.lineBreak) continue;
            if (before.key) labels.push_back({l, i - 1, 0, atoms[i].target});
            else if (before.byte >= '1' && before.byte <= '9') {
                labels.push_back({l, i - 1, before.byte - '0', atoms[i].target});
            }
        }
    }
    return labels;
}

}  // namespace

void KeepPicksForContents(std::vector<BodyLine>& body, int anchor) {
    int picks = 0;
    size_t afterContents = 0;  // the first line a filler may stand on
    for (size_t l = 0; l < body.size() && l < kPickLines; ++l) {
        for (const Atom& a : body[l].line.atoms) {
            if (a.target < 0) continue;
            if (body[l].line.contents) {
                ++picks;
                afterContents = l + 1;
                continue;
            }
            if (picks >= kPicks) return;
            size_t at = afterContents;
            while (at < l && !(Columns(body[at].line.atoms) == 0 && !HasLink(body[at].line))) ++at;
            if (at == l) body.insert(body.begin() + static_cast<long>(l), BodyLine{Line{{}, body[l].line.pos, {}, false}, body[l].part});
            Run& fillers = body[at].line.atoms;
            for (int k = picks; k < kPicks; ++k) {
                // Blanks between them: a link's last digit right before the
                // next link would be a key of its own.
                Atom link;
                link.target = anchor;
                link.pos = body[at].line.pos;
                Atom blank;
                blank.pos = link.pos;
                fillers.push_back(link);
                fillers.push_back(blank);
            }
            return;
        }
    }
}

size_t ChooseKeys(std::vector<BodyLine>& body, SourcePos& firstCrowded) {
    std::vector<Label> labels = Labels(body);
    std::map<int, int> groupDigits;  // the digit each group of keys shows
    // For each digit, how near a label with it stands that leads elsewhere,
    // and whether one within a screen leads where this one does.
    const auto measure = [&](const Label& label, size_t nearest[10], bool same[10]) {
        for (int d = 0; d <= 9; ++d) {
            nearest[d] = SIZE_MAX;
            same[d] = false;
        }
        for (const Label& other : labels) {
            if (other.digit == 0) continue;
            const size_t distance = other.line > label.line ? other.line - label.line : label.line - other.line;
            if (other.target == label.target) same[other.digit] |= distance < kKeyLines;
            else if (distance < nearest[other.digit]) nearest[other.digit] = distance;
        }
    };
    const auto give = [&](Label& label, int digit) {
        Atom& atom = body[label.line].line.atoms[label.atom];
        label.digit = digit;
        atom.byte = static_cast<uint8_t>('0' + digit);
        if (atom.keyGroup >= 0) groupDigits.emplace(atom.keyGroup, digit);
    };
    size_t nearest[10];
    bool same[10];
    // First the keys that can repeat the digit of a label nearby that goes
    // their way (a contents list beside the menu), so no other key takes it.
    for (Label& label : labels) {
        if (label.digit != 0 || body[label.line].line.atoms[label.atom].keyGroup >= 0) continue;
        measure(label, nearest, same);
        for (int d = 1; d <= 9 && label.digit == 0; ++d) {
            if (same[d] && nearest[d] >= kKeyLines) give(label, d);
        }
    }
    size_t crowded = 0;
    for (Label& label : labels) {
        if (label.digit != 0) continue;
        const Atom& atom = body[label.line].line.atoms[label.atom];
        if (const auto group = groupDigits.find(atom.keyGroup); atom.keyGroup >= 0 && group != groupDigits.end()) {
            give(label, group->second);
            continue;
        }
        measure(label, nearest, same);
        int best = 1;
        for (int d = 1; d <= 9; ++d) {
            if (nearest[d] >= kKeyLines) {
                best = d;
                break;
            }
            if (nearest[d] > nearest[best]) best = d;
        }
        if (nearest[best] < kKeyLines && crowded++ == 0) firstCrowded = atom.pos;
        give(label, best);
    }
    // Keys that are no label (a note's number) show their group's digit.
    for (BodyLine& line : body) {
        for (Atom& a : line.line.atoms) {
            const auto group = groupDigits.find(a.keyGroup);
            if (a.key && a.keyGroup >= 0 && group != groupDigits.end()) a.byte = static_cast<uint8_t>('0' + group->second);
        }
    }
    return crowded;
}

}  // namespace docpack::md
