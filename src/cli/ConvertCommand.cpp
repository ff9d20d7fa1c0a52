/*
 * Turns a value and two unit names into one conversion, and lists the entries of the unit
 * categories. Both jobs load the categories into a vector indexed by category number and search it
 * by name. A conversion gathers the entries that match in any letter case, narrows several to one
 * by exact spelling, and only then lets that category's converter compute. Results go to out and
 * messages to err, and the caller gets an exit status to pass on.
 */
#include "cli/ConvertCommand.h"

#include <vector>

#include "cli/CliParser.h"
#include "converter/NumberText.h"
#include "converter/UnitConverter.h"
#include "converter/UserConversions.h"

namespace {

constexpr size_t kMaxSuggestions = 12;

// Changes only the bytes A to Z, whatever the locale, so the bytes of a non-ASCII character pass
// through untouched and such letters must be typed in the case the table uses.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool SameName(const std::string& a, const std::string& b) {
    return LowerAscii(a) == LowerAscii(b);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Exactly 12 items are shown in full; a thirteenth turns into ", ..." and ends the text.
std::string JoinList(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == kMaxSuggestions) {
            return text + ", ...";
        }
        text += (i == 0 ? "" : ", ") + items[i];
    }
    return text;
}

// The linear search keeps the items in the order they were first met, which is the order the
// messages show.
void AddUnique(std::vector<std::string>& items, const std::string& item) {
    for (const std::string& s : items) {
        if (s == item) {
            return;
        }
    }
    items.push_back(item);
}

// The entries of every category, loaded as the converter would load them.
std::vector<CUnitConverter> AllCategories(IProfile& profile) {
    // The user conversions are read once and handed to every category. Slot c holds category c,
    // which lets a Candidate's category serve as an index into this vector later.
    const UnitTable user = LoadUserConversions(profile);
    std::vector<CUnitConverter> all(Category::kCount);
    for (int c = 0; c < Category::kCount; ++c) {
        all[static_cast<size_t>(c)].LoadCategory(c, user);
    }
    return all;
}

// The names the command line knows an entry by: the unit name, or for a conversion its
// from-name and to-name.
struct EntryNames {
    std::string from;
    std::string to;
};

// A two-line category keeps a whole conversion in one entry, so its name is split in two.
// Elsewhere an entry is a single unit that can stand on either side, hence the same name in both
// fields.
EntryNames NamesOf(const CUnitConverter& c, const UnitEntry& e) {
    EntryNames n;
    if (c.IsTwoLine()) {
        SplitConversionName(e.name, n.from, n.to);
    } else {
        n.from = n.to = e.name;
    }
    return n;
}

// input and output are row numbers in the category's m_table. A two-line category has one row for
// the whole conversion, so there input selects it and output is 0.
struct Candidate {
    int category;
    int input;
    int output;
    bool exactCase;
};

// The entry name is added for two-line categories because two conversions of the same category
// would otherwise read alike in the ambiguity message.
std::string Describe(const CUnitConverter& c, const Candidate& k) {
    std::string text = CategoryName(k.category);
    if (c.IsTwoLine()) {
        text += " (" + c.m_table[static_cast<size_t>(k.input)].name + ")";
    }
    return text;
}

// The categories that know a name, on either side of a conversion.
std::vector<std::string> WhereKnown(const std::vector<CUnitConverter>& all,
                                    const std::string& name) {
    std::vector<std::string> places;
    for (const CUnitConverter& c : all) {
        for (const UnitEntry& e : c.m_table) {
            EntryNames n = NamesOf(c, e);
            if (SameName(n.from, name) || SameName(n.to, name)) {
                AddUnique(places, CategoryName(c.m_category));
            }
        }
    }
    return places;
}

std::string UnknownName(const std::vector<CUnitConverter>& all, const std::string& name) {
    const std::string lower = LowerAscii(name);
    std::vector<std::string> similar;
    for (const CUnitConverter& c : all) {
        for (const UnitEntry& e : c.m_table) {
            EntryNames n = NamesOf(c, e);
            for (const std::string* s : {&n.from, &n.to}) {
                // The typed text must occur inside a known name, so "mile" suggests "Miles" but
                // "milesx" does not. An empty text would be found in every name, hence the test
                // before the search.
                if (!lower.empty() && LowerAscii(*s).find(lower) != std::string::npos) {
                    AddUnique(similar, *s);
                }
            }
        }
    }
    std::string message = "unknown unit " + Quoted(name);
    if (similar.empty()) {
        return message + "; see tavcalc --list-units";
    }
    return message + "; did you mean: " + JoinList(similar);
}

}  // namespace

int RunConvert(IProfile& profile, const std::string& value, const std::string& from,
               const std::string& to, std::string& out, std::string& err) {
    out.clear();
    err.clear();
    double v = 0;
    // The value is checked before any table is loaded, so a bad number is reported even when the
    // unit names are wrong too.
    switch (ReadValueText(value, v)) {
        case ValueRead::Empty:
            err = "no value to convert";
            return kExitUsage;
        case ValueRead::Invalid:
            err = "not a number: " + Quoted(value);
            return kExitUsage;
        case ValueRead::Number:
            break;
    }
    const std::string fromName = TrimBlanks(from);
    const std::string toName = TrimBlanks(to);
    if (fromName.empty() || toName.empty()) {
        err = "no unit name given";
        return kExitUsage;
    }
    std::vector<CUnitConverter> all = AllCategories(profile);

    std::vector<Candidate> found;
    for (const CUnitConverter& c : all) {
        const int size = static_cast<int>(c.m_table.size());
        for (int i = 0; i < size; ++i) {
            EntryNames ni = NamesOf(c, c.m_table[static_cast<size_t>(i)]);
            if (!SameName(ni.from, fromName)) {
                continue;
            }
            if (c.IsTwoLine()) {
                // Only the entry's own direction counts: FROM must be its from-name and TO its
                // to-name. The reverse needs an entry of its own.
                if (SameName(ni.to, toName)) {
                    found.push_back({c.m_category, i, 0, ni.from == fromName && ni.to == toName});
                }
                continue;
            }
            // In a plain category any two units convert, so TO is looked for among all rows, the
            // row of FROM included.
            for (int o = 0; o < size; ++o) {
                const std::string& no = c.m_table[static_cast<size_t>(o)].name;
                if (SameName(no, toName)) {
                    found.push_back({c.m_category, i, o, ni.from == fromName && no == toName});
                }
            }
        }
    }
    // Exact spelling only breaks a tie. With two matches of which one has the typed letter case,
    // that one wins; with none or several exact ones, found stays whole and is reported as
    // ambiguous below.
    if (found.size() > 1) {
        std::vector<Candidate> exact;
        for (const Candidate& k : found) {
            if (k.exactCase) {
                exact.push_back(k);
            }
        }
        if (exact.size() == 1) {
            found = exact;
        }
    }

    if (found.empty()) {
        std::vector<std::string> fromPlaces = WhereKnown(all, fromName);
        std::vector<std::string> toPlaces = WhereKnown(all, toName);
        // FROM is looked at first, so when both names are unknown only FROM is reported. When both
        // are known, the message names the categories of each to show why they do not meet.
        if (fromPlaces.empty()) {
            err = UnknownName(all, fromName);
        } else if (toPlaces.empty()) {
            err = UnknownName(all, toName);
        } else {
            err = "no conversion from " + Quoted(fromName) + " (" + JoinList(fromPlaces) + ") to " +
                  Quoted(toName) + " (" + JoinList(toPlaces) + ")";
        }
        return kExitUsage;
    }
    if (found.size() > 1) {
        std::vector<std::string> places;
        for (const Candidate& k : found) {
            places.push_back(Describe(all[static_cast<size_t>(k.category)], k));
        }
        err = Quoted(fromName) + " to " + Quoted(toName) + " is ambiguous: " + JoinList(places);
        return kExitUsage;
    }

    const Candidate& k = found.front();
    // A non-const reference, since Convert leaves its result in the converter's m_valueText and
    // m_errorText. The error text is tested first, so out stays empty on failure.
    CUnitConverter& c = all[static_cast<size_t>(k.category)];
    c.Convert(v, k.input, k.output);
    if (!c.m_errorText.empty()) {
        err = c.m_errorText;
        return kExitFailed;
    }
    out = c.m_valueText + "\n";
    return kExitOk;
}

int RunListUnits(IProfile& profile, const std::string& category, std::string& out,
                 std::string& err) {
    out.clear();
    err.clear();
    std::vector<CUnitConverter> all = AllCategories(profile);
    const std::string wanted = LowerAscii(TrimBlanks(category));
    // A category of blanks only counts as none given and lists everything.
    if (wanted.empty()) {
        for (const CUnitConverter& c : all) {
            out += std::string(CategoryName(c.m_category)) + "\n";
            for (const UnitEntry& e : c.m_table) {
                out += "  " + e.name + "\n";
            }
        }
        return kExitOk;
    }

    std::vector<int> exact;
    std::vector<int> prefix;
    for (int c = 0; c < Category::kCount; ++c) {
        const std::string full = LowerAscii(CategoryName(c));  // "07. length"
        // Relies on the "NN. Name" form: "07. length" gives the number "07" and, from index 4 on,
        // the name "length". A number with a leading zero is also accepted without it, as "7".
        const std::string number = full.substr(0, 2);
        const std::string name = full.substr(4);
        if (wanted == full || wanted == name || wanted == number ||
            (number[0] == '0' && wanted == number.substr(1))) {
            exact.push_back(c);
        } else if (name.compare(0, wanted.size(), wanted) == 0) {
            prefix.push_back(c);
        }
    }
    // A full match outranks the prefixes, so a category whose whole name begins another's can
    // still be selected. Prefixes count only when nothing matched fully, and then just one may
    // remain.
    const std::vector<int>& matches = exact.empty() ? prefix : exact;
    if (matches.size() != 1) {
        std::vector<std::string> names;
        if (matches.empty()) {
            for (int c = 0; c < Category::kCount; ++c) {
                names.push_back(CategoryName(c));
            }
        } else {
            for (int c : matches) {
                names.push_back(CategoryName(c));
            }
        }
        err = (matches.empty() ? "unknown category " : "ambiguous category ") + Quoted(category) +
              (matches.empty() ? "; categories: " : ": ");
        // Joined here rather than with JoinList, which would cut the category list after 12 names.
        for (size_t i = 0; i < names.size(); ++i) {
            err += (i == 0 ? "" : ", ") + names[i];
        }
        return kExitUsage;
    }
    for (const UnitEntry& e : all[static_cast<size_t>(matches.front())].m_table) {
        out += e.name + "\n";
    }
    return kExitOk;
}
