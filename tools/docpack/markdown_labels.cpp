// Filling the menu picks and choosing key digits over the numbered lines.
#include "markdown_labels.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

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

bool IsKeyDigit(uint8_t b) { return b >= '1' && b <= '9'; }

// The order keys are given in: the digits already written (the menu's),
// the way back's 9, contents entries and navigation links, the rest.
enum class Rank { kFixed, kWanted, kEntry, kOther };

// A label: a digit right before a link, as the reader finds it.
struct Label {
    size_t line;
    size_t atom;
    int digit;      // 0: no key (yet)
    int anchor;     // the anchor its link leads to
    size_t target;  // and that anchor's line
    Rank rank;
    int keyed;  // Atom::keyed of its link; -1 for a digit already written
    int group;  // Atom::keyGroup
};

std::vector<Label> Labels(const std::vector<BodyLine>& body, const std::function<size_t(int)>& lineOf) {
    std::vector<Label> labels;
    for (size_t l = 0; l < body.size(); ++l) {
        const Run& atoms = body[l].line.atoms;
        for (size_t i = 1; i < atoms.size(); ++i) {
            const Atom& before = atoms[i - 1];
            if (atoms[i].target < 0 || before.target >= 0 || before.lineBreak) continue;
            Label label{l, i - 1, 0, atoms[i].target, lineOf(atoms[i].target), Rank::kOther, before.keyed, before.keyGroup};
            if (before.key) {
                label.rank = IsKeyDigit(before.byte) ? Rank::kWanted : before.entry ? Rank::kEntry : Rank::kOther;
            } else if (IsKeyDigit(before.byte)) {
                label.rank = Rank::kFixed;
                label.digit = before.byte - '0';
                label.keyed = -1;
            } else {
                continue;
            }
            labels.push_back(label);
        }
    }
    return labels;
}

// The keys given so far, line by line, to test a digit against those
// within a screen's lines.
class KeyMap {
public:
    explicit KeyMap(size_t lines) : byLine_(lines) {}

    void Give(const Label& label) { byLine_[label.line].push_back({label.digit, label.target}); }

    // Whether digit d may stand at the label: no key d within the lines
    // leads elsewhere; and whether one there leads the same way.
    bool Allows(const Label& label, int d, bool& shared) const {
        const size_t from = label.line >= kKeyLines - 1 ? label.line - (kKeyLines - 1) : 0;
        const size_t to = std::min(byLine_.size(), label.line + kKeyLines);
        for (size_t l = from; l < to; ++l) {
            for (const auto& [digit, target] : byLine_[l]) {
                if (digit != d) continue;
                if (target != label.target) return false;
                shared = true;
            }
        }
        return true;
    }

private:
    std::vector<std::vector<std::pair<int, size_t>>> byLine_;
};

// The digit for the labels together (a footnote's references share one):
// one a key nearby already shows for the same line, else the lowest free
// one; 0 when every digit leads elsewhere near one of them.
int ChooseDigit(const KeyMap& keys, const std::vector<Label*>& together, bool sharedOnly) {
    int lowest = 0;
    for (int d = 1; d <= 9; ++d) {
        bool allowed = true, shared = false;
        for (const Label* label : together) allowed = allowed && keys.Allows(*label, d, shared);
        if (!allowed) continue;
        if (shared) return d;
        if (lowest == 0) lowest = d;
    }
    return sharedOnly ? 0 : lowest;
}

// The style a keyless link's text takes: any differs from plain text on
// paper and is the highlight on screen; one unlike what follows the link's
// last atom on the label's line ends the link's text where its own ends.
Style LinkStyle(const Run& atoms, int keyed) {
    size_t after = atoms.size();
    for (size_t i = 0; i < atoms.size(); ++i) {
        if (atoms[i].keyed == keyed) after = i + 1;
    }
    while (after < atoms.size() && atoms[after].lineBreak) ++after;
    const Style next = after < atoms.size() ? atoms[after].style : Style::kPlain;
    return next == Style::kUnderline ? Style::kBold : Style::kUnderline;
}

// A link left without a key: where it leads, and its text's style.
struct Keyless {
    int anchor;
    Style style;
};

// Where the link code may stand before atoms[at]: not right after a digit
// 1-9 or another link's number, which would make a label of it.
bool CodeFits(const Run& out) {
    for (auto a = out.rbegin(); a != out.rend(); ++a) {
        if (a->lineBreak) continue;
        return a->target < 0 && !IsKeyDigit(a->byte);
    }
    return true;
}

bool IsDigitAtom(const Atom& a) { return a.target < 0 && a.byte >= '0' && a.byte <= '9'; }

bool IsBoxSide(uint8_t b) { return b >= 0xB3 && b <= 0xDA; }

// The line with `links` (by Atom::keyed) shown without keys: their marks
// gone (in an aligned line, their columns blank before the next side of a
// box or a cell), a footnote's number a '*', the text of each link on the
// line in a style of its own after a link code, where one can stand.
void DropKeys(Line& line, const std::map<int, Keyless>& links) {
    const auto keyless = [&](const Atom& a) { return a.keyed >= 0 && links.count(a.keyed) > 0; };
    Run atoms;
    Atom blank;
    size_t freed = 0;  // columns of marks left out, for the aligned line
    for (const Atom& a : line.atoms) {
        if (a.keyMark && keyless(a)) {
            freed += line.aligned && a.target < 0 ? 1 : 0;
            blank.pos = a.pos;
            continue;
        }
        if (freed > 0 && a.target < 0 && IsBoxSide(a.byte)) {
            atoms.insert(atoms.end(), freed, blank);
            freed = 0;
        }
        atoms.push_back(a);
    }
    atoms.insert(atoms.end(), freed, blank);
    Run out;
    for (size_t i = 0; i < atoms.size();) {
        if (!keyless(atoms[i])) {
            out.push_back(atoms[i++]);
            continue;
        }
        size_t end = i;
        while (end < atoms.size() && atoms[end].keyed == atoms[i].keyed) ++end;
        const Keyless& link = links.at(atoms[i].keyed);
        Run text(atoms.begin() + static_cast<long>(i), atoms.begin() + static_cast<long>(end));
        for (Atom& a : text) {
            a.style = link.style;
            if (a.key) a.byte = '*';
        }
        // Before the text, or past its leading digits, which would run
        // into the link's number; past a digit before it, which would be
        // a label of the link; nowhere, when the text is all digits after one.
        size_t at = SIZE_MAX;
        for (int pass = 0; pass < 2 && at == SIZE_MAX; ++pass) {
            Run before = out;
            for (size_t k = 0; k < text.size(); ++k) {
                if (CodeFits(before) && (pass == 1 || !IsDigitAtom(text[k]))) {
                    at = k;
                    break;
                }
                before.push_back(text[k]);
            }
        }
        Atom code;
        code.target = link.anchor;
        code.pos = atoms[i].pos;
        code.leads = true;
        for (size_t k = 0; k < text.size(); ++k) {
            if (k == at) out.push_back(code);
            out.push_back(text[k]);
        }
        i = end;
    }
    line.atoms = std::move(out);
}

}  // namespace

void KeepPicksForContents(std::vector<BodyLine>& body, int anchor) {
    int picks = 0;
    size_t afterContents = 0;  // the first line a filler may stand on
    for (size_t l = 0; l < body.size() && l < kPickLines; ++l) {
        for (const Atom& a : body[l].line.atoms) {
            // A link's text counts as its link: left without a key, it has
            // its link code on every line the text stands on.
            if (a.target < 0 && (a.keyed < 0 || a.keyMark)) continue;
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

size_t ChooseKeys(std::vector<BodyLine>& body, const std::function<size_t(int)>& lineOf, SourcePos& firstKeyless) {
    std::vector<Label> labels = Labels(body, lineOf);
    KeyMap keys(body.size());
    const auto give = [&](Label& label, int digit) {
        label.digit = digit;
        keys.Give(label);
    };
    for (Label& label : labels) {
        if (label.rank == Rank::kFixed) keys.Give(label);
    }
    std::set<int> decided;  // the groups with a digit or none
    for (Label& label : labels) {
        if (label.rank != Rank::kWanted) continue;
        const uint8_t wanted = body[label.line].line.atoms[label.atom].byte;
        bool shared = false;
        if (keys.Allows(label, wanted - '0', shared)) give(label, wanted - '0');
    }
    // Contents entries, then the rest: first the keys that can repeat the
    // digit of a label nearby that goes their way (a contents list beside
    // the menu), so no other key takes it; then each in reading order.
    for (const Rank rank : {Rank::kEntry, Rank::kOther}) {
        for (Label& label : labels) {
            if (label.rank != rank || label.group >= 0) continue;
            if (const int d = ChooseDigit(keys, {&label}, true)) give(label, d);
        }
        for (Label& label : labels) {
            if (label.rank != rank || label.digit != 0 || (label.group >= 0 && !decided.insert(label.group).second)) {
                continue;
            }
            std::vector<Label*> together{&label};
            for (Label& other : labels) {
                if (label.group >= 0 && other.group == label.group && &other != &label) together.push_back(&other);
            }
            const int d = ChooseDigit(keys, together, false);
            if (d == 0) continue;
            for (Label* member : together) give(*member, d);
        }
    }
    // The digits go into the lines; the links left without one lose their
    // keys, and a note whose references have none shows '*' as they do.
    std::map<int, int> groupDigits;  // group: digit
    std::map<int, Keyless> keyless;  // by Atom::keyed
    size_t left = 0;
    for (const Label& label : labels) {
        Atom& atom = body[label.line].line.atoms[label.atom];
        if (label.group >= 0) groupDigits[label.group] = label.digit;
        if (label.rank == Rank::kFixed) continue;
        if (label.digit != 0) {
            atom.byte = static_cast<uint8_t>('0' + label.digit);
            continue;
        }
        if (left++ == 0) firstKeyless = atom.pos;
        keyless[label.keyed] = {label.anchor, LinkStyle(body[label.line].line.atoms, label.keyed)};
    }
    for (BodyLine& line : body) {
        for (Atom& a : line.line.atoms) {
            const auto group = groupDigits.find(a.keyGroup);
            if (!a.key || a.keyGroup < 0 || group == groupDigits.end()) continue;
            a.byte = static_cast<uint8_t>(group->second ? '0' + group->second : '*');
        }
        if (!keyless.empty()) DropKeys(line.line, keyless);
    }
    return left;
}

}  // namespace docpack::md
