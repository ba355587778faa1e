// The bash completion of quarnel-art, sourced in a non-interactive bash and
// asked as bash asks it at a TAB: COMP_WORDS and COMP_CWORD in, COMPREPLY
// out. Its words are held against what the program's own --help prints, so
// an option added to the program without its completion fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::TempDir;
using Words = std::set<std::string>;

const std::string kCompletion = std::string(QUARNEL_SOURCE_DIR) + "/completion/quarnel-art.bash";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// One option as --help prints it: its names, whether a value follows it,
// and the values it accepts when it lists them ({ans,bin,xb}).
struct HelpOption {
  std::vector<std::string> names;
  bool takesValue = false;
  Words values;
};

struct Help {
  std::vector<HelpOption> options;
  std::vector<std::string> subcommands;
};

// An option's line starts with two blanks and a dash; its names and value
// type end at the first run of blanks before the description.
HelpOption optionOfLine(const std::string& line) {
  const std::string synopsis = line.substr(2, line.find("  ", 2) - 2);
  const std::vector<std::string> parts = wordsOf(synopsis);
  HelpOption option;
  std::istringstream names(parts.at(0));
  for (std::string name; std::getline(names, name, ',');) option.names.push_back(name);
  if (parts.size() > 1) {
    const std::string& type = parts[1];
    const std::string typeName = type.substr(0, type.find(':'));
    option.takesValue = !typeName.empty() && typeName != "REQUIRED" &&
                        std::all_of(typeName.begin(), typeName.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  }
  const std::size_t open = synopsis.find('{');
  if (open != std::string::npos) {
    std::istringstream values(synopsis.substr(open + 1, synopsis.find('}', open) - open - 1));
    for (std::string value; std::getline(values, value, ',');) option.values.insert(value);
  }
  return option;
}

Help helpOf(const std::vector<std::string>& arguments) {
  TempDir scratch;
  const auto result = testing::runProcess(QUARNEL_ART_BINARY, arguments, "", scratch.path());
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  Help help;
  bool inSubcommands = false;
  for (const std::string& line : linesOf(result.output)) {
    if (line.empty() || line[0] != ' ') {
      inSubcommands = line.rfind("Subcommands:", 0) == 0;
      continue;
    }
    if (line.rfind("  -", 0) == 0) help.options.push_back(optionOfLine(line));
    else if (inSubcommands && line.rfind("   ", 0) != 0) help.subcommands.push_back(wordsOf(line).at(0));
  }
  return help;
}

class Completion : public ::testing::Test {
 protected:
  Completion() {
    for (const char* name : {"a.ans", "B.XB", "picture.bsv", "notes.md", "old.png", "cave.brd"}) dir_.write(name, "");
    std::filesystem::create_directory(dir_ / "art");
  }

  // What the completion offers for the command line `words`, whose last
  // word is the one being completed.
  Words complete(const std::vector<std::string>& words) const {
    std::vector<std::string> arguments = {
        "-c",
        "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _quarnel_art; "
        "printf '%s\\n' \"${COMPREPLY[@]}\"",
        "bash", kCompletion};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const auto result = testing::runProcess("/bin/bash", arguments, "", dir_.path());
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    Words offered;
    for (const std::string& line : linesOf(result.output))
      if (!line.empty()) offered.insert(line);
    return offered;
  }

  TempDir dir_;
};

bool contains(const Words& words, const std::string& word) { return words.count(word) != 0; }

TEST_F(Completion, TheSubcommandsTheProgramLists) {
  const Help help = helpOf({"--help"});
  ASSERT_FALSE(help.subcommands.empty());
  const Words offered = complete({"quarnel-art", ""});
  for (const std::string& subcommand : help.subcommands) EXPECT_TRUE(contains(offered, subcommand)) << subcommand;
  for (const char* subcommand : {"import", "export", "render", "board", "info"})
    EXPECT_TRUE(contains(offered, subcommand)) << subcommand;
  EXPECT_EQ(complete({"quarnel-art", "im"}), Words{"import"});
}

TEST_F(Completion, TheLongOptionsOfImport) {
  const Words offered = complete({"quarnel-art", "import", "--"});
  for (const HelpOption& option : helpOf({"import", "--help"}).options)
    for (const std::string& name : option.names)
      if (name.rfind("--", 0) == 0) {
        EXPECT_TRUE(contains(offered, name)) << name;
      }
  for (const std::string& word : offered) EXPECT_EQ(word.rfind("--", 0), 0u) << word;
  EXPECT_TRUE(contains(offered, "--row"));
  EXPECT_FALSE(contains(offered, "--to"));
}

TEST_F(Completion, TheFormatsExportWritesTo) {
  const Words formats{"ans", "bin", "xb"};
  EXPECT_EQ(complete({"quarnel-art", "export", "x.bsv", "--to", ""}), formats);
  EXPECT_EQ(complete({"quarnel-art", "export", "x.bsv", "--to", "x"}), Words{"xb"});
  // --to=<TAB>, which bash splits at the "=".
  EXPECT_EQ(complete({"quarnel-art", "export", "x.bsv", "--to", "=", ""}), formats);
  EXPECT_EQ(complete({"quarnel-art", "export", "x.bsv", "--to", "=", "b"}), Words{"bin"});
}

TEST_F(Completion, FileNamesFilteredToWhatEachSubcommandReadsOrWrites) {
  struct Case {
    std::vector<std::string> words;
    Words offered;
  };
  const Words art{"a.ans", "B.XB", "picture.bsv", "cave.brd", "art"};
  for (const Case& c : {
           Case{{"quarnel-art", "import", ""}, art},
           Case{{"quarnel-art", "info", "--tab-stops", ""}, art},
           Case{{"quarnel-art", "--strict", "export", ""}, art},
           Case{{"quarnel-art", "show", "a.ans", "p"}, {"picture.bsv"}},
           // No art file starts with the word: art may have a name of its own.
           Case{{"quarnel-art", "import", "n"}, {"notes.md"}},
           Case{{"quarnel-art", "import", "a.ans", "-o", ""}, {"picture.bsv", "art"}},
           Case{{"quarnel-art", "export", "a.ans", "--output", ""}, {"a.ans", "B.XB", "art"}},
           Case{{"quarnel-art", "render", "a.ans", "-o", ""}, {"old.png", "art"}},
           Case{{"quarnel-art", "check", "a.ans", "-o", ""}, {"old.png", "art"}},
           Case{{"quarnel-art", "board", "a.ans", "-o", ""}, {"cave.brd", "art"}},
           Case{{"quarnel-art", "import", "--", "-"}, {}},
       }) {
    EXPECT_EQ(complete(c.words), c.offered) << ::testing::PrintToString(c.words);
  }
}

// Every option the program prints, before a subcommand and in each one's
// --help, is offered; one that takes a value is followed by its listed
// values, or by no file names, and a flag by the files.
TEST_F(Completion, EveryOptionTheProgramPrints) {
  std::vector<std::vector<std::string>> commands = {{}};
  for (const std::string& subcommand : helpOf({"--help"}).subcommands) commands.push_back({subcommand});
  for (const auto& command : commands) {
    std::vector<std::string> helpArguments = command;
    helpArguments.push_back("--help");
    const Help help = helpOf(helpArguments);
    ASSERT_FALSE(help.options.empty()) << ::testing::PrintToString(command);
    std::vector<std::string> line = {"quarnel-art"};
    line.insert(line.end(), command.begin(), command.end());
    std::vector<std::string> typing = line;
    typing.push_back("-");
    const Words offered = complete(typing);
    for (const HelpOption& option : help.options) {
      const std::string& name = option.names.back();
      for (const std::string& each : option.names)
        EXPECT_TRUE(contains(offered, each)) << ::testing::PrintToString(command) << " " << each;
      if (command.empty() || name == "--help") continue;
      std::vector<std::string> after = line;
      after.push_back(name);
      after.push_back("");
      const Words next = complete(after);
      const std::string where = ::testing::PrintToString(after);
      if (!option.takesValue) {
        EXPECT_TRUE(contains(next, "a.ans")) << where << ": a flag is followed by the files";
      } else if (!option.values.empty()) {
        for (const std::string& value : option.values) EXPECT_TRUE(contains(next, value)) << where << " " << value;
      } else if (name != "--output") {
        EXPECT_FALSE(contains(next, "a.ans")) << where << ": a value follows, not a file";
      }
    }
  }
}

// The fonts render takes are the ones the program names when it refuses
// one; each is offered quoted, as its name holds blanks.
TEST_F(Completion, TheFontsTheProgramKnows) {
  const auto refused = testing::runProcess(QUARNEL_ART_BINARY, {"render", "--font", "no such font", "x.ans"}, "",
                                           dir_.path());
  const std::string list = refused.errors.substr(refused.errors.find("the fonts are ") + 14);
  Words known;
  for (std::size_t at = list.find('"'); at != std::string::npos; at = list.find('"', list.find('"', at + 1) + 1)) {
    const std::size_t end = list.find('"', at + 1);
    std::string quoted;
    for (const char c : list.substr(at + 1, end - at - 1)) {
      if (c == ' ') quoted += '\\';
      quoted += c;
    }
    known.insert(quoted);
  }
  ASSERT_TRUE(contains(known, "IBM\\ VGA")) << refused.errors;
  EXPECT_EQ(complete({"quarnel-art", "render", "--font", ""}), known);
  EXPECT_EQ(complete({"quarnel-art", "render", "--font", "Amiga\\ Topaz\\ 2"}),
            (Words{"Amiga\\ Topaz\\ 2", "Amiga\\ Topaz\\ 2+"}));
}

}  // namespace
}  // namespace quarnel
