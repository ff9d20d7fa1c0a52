/*
 * Reads a command line into a CliRequest, guided by the syntax of the chosen command, and lays out
 * help tables. Each word is tried as a command word, then as an option, and is otherwise a plain
 * word. With collectUnknown set, options are queued and judged after the whole line has been read;
 * without it, each is applied at once and the first error ends the parse. On failure err holds the
 * message and the request may be partly filled.
 */
#include "cli/CliParser.h"

#include <algorithm>
#include <functional>

#include "cli/CliOptions.h"

namespace {

bool StartsWithDashes(const std::string& word) {
    return word.rfind("--", 0) == 0;
}

// The name includes its dashes, and the first matching row wins. The returned pointer also serves
// as the option's identity when ParseCommandLine looks for repeats.
const CliOption* Find(const CliSyntax& syntax, const std::string& name, bool byAlias) {
    for (std::span<const CliOption> table : syntax.options) {
        for (const CliOption& o : table) {
            if (byAlias ? (o.alias != nullptr && name == o.alias) : name == o.name) {
                return &o;
            }
        }
    }
    return nullptr;
}

std::string MissingValue(const CliSyntax& syntax, const std::string& name) {
    return syntax.missingValueAfter ? "Missing value after '" + name + "'."
                                    : name + " needs a value";
}

std::string UnexpectedValue(const CliSyntax& syntax, const std::string& name) {
    return syntax.collectUnknown ? "Unexpected value after '" + name + "'."
                                 : name + " takes no value";
}

// The words after the command word.
bool TakeCommandValues(const std::vector<std::string>& args, size_t& i,
                       const CliCommandWord& command, CliRequest& r, std::string& err) {
    // On entry i stands on the command word, and on success it stands on the last value taken, so
    // the caller's ++i moves on to the next unread word.
    const auto usable = [&](size_t k) {
        return k < args.size() && (command.valuesMayBeOptions || !StartsWithDashes(args[k]));
    };
    // A negative count means one optional value: it is taken when a usable word follows, and its
    // absence is no error.
    if (command.valueCount < 0) {
        if (usable(i + 1)) {
            r.commandValues.push_back(args[++i]);
        }
        return true;
    }
    const size_t needed = static_cast<size_t>(command.valueCount);
    size_t given = 0;
    while (given < needed && usable(i + 1 + given)) {
        ++given;
    }
    if (given < needed) {
        err = std::string(command.word) + " needs " + command.valueName;
        return false;
    }
    // With two values and i = 3, this copies args[4] and args[5] and leaves i at 5. Nothing is
    // copied unless all the needed values are there.
    r.commandValues.insert(r.commandValues.end(), args.begin() + static_cast<long>(i) + 1,
                           args.begin() + static_cast<long>(i + needed) + 1);
    i += needed;
    return command.check == nullptr || command.check(r, err);
}

}  // namespace

// Returns the position of the earliest match on the line, whatever the order of words, or -1.
// Words after "--" are plain text and are not searched.
int FindCommandWord(const std::vector<std::string>& args, std::span<const char* const> words) {
    for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        for (const char* w : words) {
            if (args[i] == w) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

bool ParseCommandLine(const std::vector<std::string>& args,
                      std::span<const CliCommandWord* const> commands, const CliSyntax& syntax,
                      CliRequest& r, std::string& err) {
    bool optionsEnded = false;
    std::vector<const CliCommandWord*> commandsSeen;
    std::vector<const CliOption*> given;
    std::vector<std::string> unknown;
    const auto word = [&](const std::string& w) {
        if (!syntax.takesWords) {
            err = "unexpected '" + w + "'";
            return false;
        }
        r.words.push_back(w);
        return true;
    };
    struct Given {
        const CliOption* option;
        std::string name;
        std::string value;
    };
    // The expression line reads the whole line before it judges a value, and then names the
    // last missing or unexpected value, else every unknown option.
    std::vector<Given> deferred;
    std::string lineError;
    // Repeats are found by the address of the row, so an option's long name and its one-letter
    // alias count as the same option.
    const auto commit = [&](const CliOption& o, const std::string& name, const std::string& value) {
        if (!o.repeatable && std::find(given.begin(), given.end(), &o) != given.end()) {
            err = name + " given twice";
            return false;
        }
        given.push_back(&o);
        return o.set(r, value, err);
    };
    const auto apply = [&](const CliOption& o, const std::string& name, const std::string& value) {
        if (syntax.collectUnknown) {
            deferred.push_back({&o, name, value});
            return true;
        }
        return commit(o, name, value);
    };
    // Returns true when parsing should go on. In the collecting mode a later message replaces an
    // earlier one, and the verdict waits for the end of the line.
    const auto structural = [&](std::string message) {
        if (!syntax.collectUnknown) {
            err = std::move(message);
            return false;
        }
        lineError = std::move(message);
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded) {
            if (!word(a)) {
                return false;
            }
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Commands are matched before options, so their words need no option row. Every entry must
        // have a non-null word, because a std::string is compared with it.
        const auto command = std::find_if(commands.begin(), commands.end(),
                                          [&](const CliCommandWord* c) { return a == c->word; });
        if (command != commands.end()) {
            if (std::find(commandsSeen.begin(), commandsSeen.end(), *command) !=
                commandsSeen.end()) {
                err = a + " given twice";
                return false;
            }
            commandsSeen.push_back(*command);
            if (r.command == nullptr) {
                r.command = *command;
                if (!TakeCommandValues(args, i, **command, r, err)) {
                    return false;
                }
            } else {
                // Only one command runs; its values are read to say so.
                r.otherCommand = true;
                // A scratch request receives these values, so they do not mix with those of the
                // first command, while i still moves past them.
                CliRequest other;
                if (!TakeCommandValues(args, i, **command, other, err)) {
                    return false;
                }
            }
            continue;
        }
        // When dashLetterIsOption is off, "-x" is a plain word; "-5" is one either way.
        const bool option = StartsWithDashes(a) || (syntax.dashLetterIsOption && IsOptionWord(a));
        if (!option) {
            if (!word(a)) {
                return false;
            }
            continue;
        }
        if (!StartsWithDashes(a)) {
            // "-hv": one-letter options written together.
            for (size_t k = 1; k < a.size(); ++k) {
                const std::string letter(1, a[k]);
                const CliOption* o = Find(syntax, "-" + letter, true);
                // Only flags can be grouped, as a letter inside a group has no place for a value.
                // An unknown letter is collected by itself, or else the whole word is named in the
                // error.
                if (o == nullptr || o->arg != OptionArg::kFlag) {
                    if (!syntax.collectUnknown) {
                        err = "unknown option '" + a + "'" + syntax.unknownSuffix;
                        return false;
                    }
                    unknown.push_back(letter);
                } else if (!apply(*o, o->alias, "")) {
                    return false;
                }
            }
            continue;
        }
        std::string name = a;
        std::string value;
        // The split is at the first '=', so the value may contain more of them. "--angle=" counts
        // as an inline value that is empty, and the next word is not taken for it.
        const size_t eq = a.find('=');
        const bool inlineValue = eq != std::string::npos;
        if (inlineValue) {
            name.resize(eq);
            value = a.substr(eq + 1);
        }
        const CliOption* o = Find(syntax, name, false);
        if (o == nullptr) {
            if (!syntax.collectUnknown) {
                err = "unknown option '" + name + "'" + syntax.unknownSuffix;
                return false;
            }
            // The name still begins with "--" here, so dropping two characters is within bounds.
            unknown.push_back(name.substr(2));
            continue;
        }
        if (o->arg == OptionArg::kFlag) {
            if (inlineValue) {
                if (!structural(UnexpectedValue(syntax, name))) {
                    return false;
                }
                continue;
            }
        } else if (!inlineValue) {
            // With valueTakesAnyWord even "--" is taken as the value. Otherwise a word starting
            // with "--" means the value is missing; it is not consumed and is read next in its own
            // right.
            if (i + 1 >= args.size() ||
                (!syntax.valueTakesAnyWord && StartsWithDashes(args[i + 1]))) {
                if (!structural(MissingValue(syntax, name))) {
                    return false;
                }
                continue;
            }
            value = args[++i];
        }
        if (!apply(*o, name, value)) {
            return false;
        }
    }
    // A missing or unexpected value outranks unknown options. Both are reported before a queued
    // option is applied.
    if (!lineError.empty()) {
        err = lineError;
        return false;
    }
    if (!unknown.empty()) {
        if (unknown.size() == 1) {
            err = "Unknown option '" + unknown.front() + "'.";
        } else {
            err = "Unknown options: ";
            for (size_t k = 0; k < unknown.size(); ++k) {
                err += (k == 0 ? "" : ", ") + unknown[k];
            }
            err += ".";
        }
        return false;
    }
    // The flags first: --help and --version, and a command that takes no expressions, answer
    // before any value is judged.
    for (const Given& g : deferred) {
        if (g.option->arg == OptionArg::kFlag && !commit(*g.option, g.name, g.value)) {
            return false;
        }
    }
    if (r.help || r.version || (r.command != nullptr && (!r.words.empty() || r.otherCommand))) {
        return true;
    }
    // The values in the order of the table, as the expression line has always judged them.
    std::stable_sort(deferred.begin(), deferred.end(), [](const Given& a, const Given& b) {
        return std::less<const CliOption*>()(a.option, b.option);
    });
    for (const Given& g : deferred) {
        if (g.option->arg == OptionArg::kValue && !commit(*g.option, g.name, g.value)) {
            return false;
        }
    }
    return true;
}

std::string HelpRows(const std::vector<HelpRow>& rows) {
    size_t width = 0;
    for (const HelpRow& row : rows) {
        width = std::max(width, row.names.size());
    }
    width += 1;
    // The texts are wrapped to fit 79 columns beside the names.
    const size_t textWidth = 79 - (2 + width + 1);
    std::string out;
    for (const HelpRow& row : rows) {
        std::vector<std::string> lines;
        std::string line;
        size_t start = 0;
        const std::string& t = row.text;
        // The equal case lets a text that is empty or ends in a separator run one last round with
        // an empty word, which ends the loop.
        while (start <= t.size()) {
            size_t end = t.find_first_of(" \n", start);
            const std::string w = t.substr(start, end == std::string::npos ? end : end - start);
            // A word longer than the width is not split; it gets a line to itself and runs over.
            if (!line.empty() && line.size() + 1 + w.size() > textWidth) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + w;
            if (end == std::string::npos) {
                break;
            }
            if (t[end] == '\n') {
                lines.push_back(line);
                line.clear();
            }
            start = end + 1;
        }
        // The last line is added even when empty, so a row without text still prints its names.
        lines.push_back(line);
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::string names = k == 0 ? row.names : "";
            out += "  " + names + std::string(width - names.size(), ' ') + " " + lines[k] + "\n";
        }
    }
    return out;
}
