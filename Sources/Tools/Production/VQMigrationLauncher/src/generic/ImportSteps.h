// What an import script ran, as its own lines tell it: the generic launcher
// reads no client's output, but every table and object script the
// converter writes announces itself ("Importing Table T to DB2") before its
// client runs, as the analysing launcher's rules read it too, and the
// general script says how many tables its table step lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vqa {

class ImportSteps {
public:
    // One output line of the script, without its line break.
    void Note(std::string_view line);

    // The object scripts that announced themselves, helper objects apart.
    std::size_t Objects() const { return m_objects; }
    std::size_t Tables() const { return m_tables; }
    // The tables the general script's table step said it loads (0 when it
    // said nothing of them).
    std::size_t TablesListed() const { return m_listed; }
    // The first line in which the shell said it could not run a step of a
    // script (a part it calls is gone, a client is not installed), as bash
    // and dash word it ("./morvane_all.sh: line 40: ./t.sh: No such file or
    // directory"), or "".
    const std::string& ShellError() const { return m_shellError; }

    // Why the run imported nothing it was asked for, "" when it did: no
    // object's script ran, or the table step listed tables and none of
    // their scripts ran. `script` and `arguments` name the run.
    std::string NothingImported(const std::string& script, const std::string& arguments) const;

private:
    std::size_t m_objects = 0;
    std::size_t m_tables = 0;
    std::size_t m_listed = 0;
    bool m_additional = false;
    std::string m_shellError;
};

} // namespace Vqa
