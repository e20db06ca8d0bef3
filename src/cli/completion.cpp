/*
 * Generates a bash completion function from the option table. One pass over the table collects
 * three pieces: the space-separated names of all options, one case branch per word option listing
 * the words it accepts, and a "|"-joined pattern of the options that take a path. These are
 * spliced into a fixed script that decides from COMP_WORDS whether the cursor is on an option's
 * value or on a new word, and then offers words, file names or option names.
 */
#include "cli/completion.h"

#include "cli/option_table.h"
#include "platform/text.h"

#include <set>

namespace zd {

namespace {

// Options whose value is a file or folder name.
bool TakesPath(const CliOption& option) {
    // The job options that name files are matched by job; --wm-image falls to the default branch
    // and is matched by its name instead.
    switch (option.job) {
    case JobOption::Input:
    case JobOption::Output:
    case JobOption::Profile:
    case JobOption::Report:
    case JobOption::FilesFrom:
        return true;
    default:
        return ToLowerAscii(option.name) == "--wm-image";
    }
}

// Joins the lower-cased words a word option accepts, each once, in first-seen order; coded values
// without a word are skipped. Words JPG, jpg and Png give "jpg png".
std::string WordsOfOption(const CliOption& option) {
    std::set<std::string> unique;
    std::string words;
    for (const CodedValue& value : ValuesOf(option.words)) {
        if (!value.word) {
            continue;
        }
        std::string word = ToLowerAscii(value.word);
        if (unique.insert(word).second) {
            words += (words.empty() ? "" : " ") + word;
        }
    }
    return words;
}

} // namespace

std::string BashCompletion() {
    std::string names;
    std::string wordCases;
    std::string pathNames;
    for (const CliOption& option : OptionTable()) {
        const std::string name = ToLowerAscii(option.name);
        const bool valued = option.kind != ValueKind::Switch;
        // A valued long option ends in "=", e.g. "--width=", which the script later uses to leave
        // no space after a single match.
        names += " " + name + (valued ? "=" : "");
        if (!option.shortName.empty()) {
            // Appended: a literal inserted in front of a temporary is an
            // overlapping copy to g++ 12 at -O3 (-Wrestrict).
            names.append(" ").append(ToLowerAscii(option.shortName));
        }
        if (option.kind == ValueKind::Word) {
            // Adds a branch such as `--x) words="a b" ;;` for each word option.
            wordCases += "        " + name + ") words=\"" + WordsOfOption(option) + "\" ;;\n";
        }
        if (TakesPath(option)) {
            pathNames += (pathNames.empty() ? "" : "|") + name;
            if (!option.shortName.empty()) {
                pathNames.append("|").append(ToLowerAscii(option.shortName));
            }
        }
    }
    std::string script;
    script += "# bash completion for ziridudadu, made from its option table.\n";
    script += "# zsh: autoload -U bashcompinit && bashcompinit, then source this file.\n";
    script += "_ziridudadu() {\n";
    script += "    local cur=${COMP_WORDS[COMP_CWORD]} option=\"\" words=\"\"\n";
    script += "    # \"=\" is a word of its own in COMP_WORDS: --x=y arrives as --x, =, y.\n";
    script += "    if [[ $cur == \"=\" ]]; then\n";
    script += "        option=${COMP_WORDS[COMP_CWORD-1]}; cur=\"\"\n";
    script += "    elif [[ ${COMP_WORDS[COMP_CWORD-1]} == \"=\" ]]; then\n";
    script += "        option=${COMP_WORDS[COMP_CWORD-2]}\n";
    script += "    elif [[ $cur != -* && $COMP_CWORD -gt 1 ]]; then\n";
    script += "        option=${COMP_WORDS[COMP_CWORD-1]}\n";
    script += "        [[ $option == -[ioc] ]] || option=\"\"\n";
    script += "    fi\n";
    script += "    if [[ -n $option ]]; then\n";
    // ${option,,} lower-cases the typed option so that upper-case input still meets the lower-case
    // patterns.
    script += "        case ${option,,} in\n";
    script += "        " + pathNames + ")\n";
    script += "            COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    // bash takes the first matching case pattern, so this fixed branch decides -c and --conversion
    // ahead of any generated branch below it.
    script += "        -c|--conversion) words=\"jpg\" ;;\n";
    script += wordCases;
    script += "        esac\n";
    script += "        COMPREPLY=($(compgen -W \"$words\" -- \"${cur,,}\"))\n";
    script += "        return\n";
    script += "    fi\n";
    script += "    if [[ $cur == -* ]]; then\n";
    // names begins with a space, which substr(1) drops.
    script += "        COMPREPLY=($(compgen -W \"" + names.substr(1) + "\" -- \"$cur\"))\n";
    // When the only match is a valued long option ending in "=", no space is added, so the value
    // can be typed straight after it.
    script +=
        "        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace\n";
    script += "    else\n";
    script += "        COMPREPLY=($(compgen -f -- \"$cur\"))\n";
    script += "    fi\n";
    script += "}\n";
    script += "complete -F _ziridudadu ziridudadu\n";
    return script;
}

} // namespace zd
