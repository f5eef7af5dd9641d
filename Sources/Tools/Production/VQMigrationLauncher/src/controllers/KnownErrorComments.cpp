// The advice for known MySQL error and warning messages: the first row whose
// key occurs in a message gives the comment and, when it has one, the page
// of the documentation shipped with the programs that explains it. Generated
// once from the product's advice table; the pages are the docs folder's, so
// that the advice reads offline and never sends the user to a site.
#include "controllers/KnownErrorComments.h"

#include "platform/Compat.h"

#include <string>

namespace Vqa {

const std::vector<KnownErrorComment>& KnownErrorComments()
{
    static const std::vector<KnownErrorComment> rows = {
        {"Invalid default value for",
         "How to fix invalid value issue",
         "docs/postgresql-to-mariadb.md#values-that-mysql-and-mariadb-cannot-hold"},
        {"Incorrect datetime value",
         "How to fix invalid value issue",
         "docs/postgresql-to-mariadb.md#values-that-mysql-and-mariadb-cannot-hold"},
        {"You do not have the SUPER Privilege and Binary Logging is Enabled",
         "How to fix logging issue",
         ""},
        {"Specified Key was too Long",
         "How to fix key length issue",
         ""},
        {"Can't connect to MySQL server",
         "How to fix connection issue",
         "docs/wizard.md#target"},
        {"not Recognized as an Internal or External Command",
         "How to fix mysql utility issue",
         "docs/wizard.md#the-target-the-bin-directory"},
        {"Binary logging not possible. Message:",
         "How to fix logging issue",
         ""},
        {"The used command is not allowed with this MySQL version",
         "How to fix not allowed command issue",
         "docs/postgresql-to-mariadb.md#the-load"},
        {"Loading local data is disabled",
         "How to fix lcal data load issue",
         "docs/postgresql-to-mariadb.md#the-load"},
        {"Duplicate entry for key",
         "This is a common problem for MYSQL 5.7. MySQL ignores trailing spaces in string comparisons.\nFrom MYSQL 5.7 point of view there is no difference between '1234 ' and '1234'.\nIn MYSQL 8.0 this problem already resolved.\nPlease check the data in the source database for this table.",
         ""},
        {"doesn't exist",
         "The specified table is not created in the target database, need to select it for conversion.",
         ""},
        {"The MySQL server is running with the --secure-file-priv option",
         "Please set the IMPORT_FROM_CLIENT option to Yes.",
         "docs/postgresql-to-mariadb.md#the-load"},
        {"Unknown database",
         "The tool does not create schemas by itself.\nPossible solutions :\n1. manually create a schema in the target database before starting conversion\n2. use the Remove Schema Names option\n3. use the Change schema names to option and specify the name of the existing database",
         "docs/names.md#schemas-and-databases"},
        {"already exists",
         "Possible solutions:\n1. manually delete the object in the target database\n2. use the Generate the DROP Statement option",
         "docs/options.md#ddl"},
        {"Access denied for user",
         "Possible solutions:\n1. The user doesn’t exist.Check if the user exists in the database,and if they don’t, create a new user.\n2. The password is incorrect.To fix this, reset the MySQL password.\n3. Connecting to the wrong host.Double check that the host you’re connecting to is correct.\n4. If access denied to database, you can just assign all privileges to the created user",
         ""},
        {"Failed to add the foreign key",
         "To fix this issue please set the CHARACTER_SET=utf8mb4 option in the [MySQL] section\nInstructions on how to set the option in tool",
         "docs/postgresql-to-mariadb.md#collations"},
        {"Failed to open the referenced table",
         "A table has a foreign key that references a table that is not created in the target database. Please select the parent table for conversion.",
         ""},
    };
    return rows;
}

std::string HelpPageAddress(const char* page)
{
    if (!page || !*page)
        return {};
    // share/doc/morvane beside the launcher's bin folder, where the build and
    // the installation put the README and the docs pages (the wizard's Help
    // opens the same folder).
    std::string exe = Vqe::Compat::GetCurrentProcessExePath().str();
    const std::size_t slash = exe.rfind('/');
    const std::string bin = slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
    const std::string path = bin + "/../share/doc/morvane/" + page;
    // A file address: the folder's characters other than the unreserved
    // ones and "/" are percent-encoded, the page's anchor kept as it is.
    static const char hex[] = "0123456789ABCDEF";
    std::string address = "file://";
    const std::size_t anchor = path.find('#');
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/' || (anchor != std::string::npos && i >= anchor);
        if (plain)
            address += static_cast<char>(c);
        else
            address += std::string("%") + hex[c >> 4] + hex[c & 15];
    }
    return address;
}

const char* const kMySqlFamily[4] = {"MySQL", "Google Cloud SQL for MySQL", "Amazon Aurora (compatibility with MySQL)", "MariaDB"};

} // namespace Vqa
