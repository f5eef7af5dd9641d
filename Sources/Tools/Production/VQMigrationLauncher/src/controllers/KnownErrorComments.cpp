// The advice for known MySQL error and warning messages: the first row whose
// key occurs in a message gives the comment and, when it has one, the help
// page. Generated once from the product's advice table; the page addresses
// are build settings.
#include "controllers/KnownErrorComments.h"

#ifndef MORVANE_HELP_KB_URL
#define MORVANE_HELP_KB_URL "https://morvane.example/kb"
#endif
#ifndef MORVANE_HELP_GUIDE_URL
#define MORVANE_HELP_GUIDE_URL "https://morvane.example/guide"
#endif
#ifndef MORVANE_HELP_DOCS_URL
#define MORVANE_HELP_DOCS_URL "https://morvane.example/docs"
#endif

namespace Vqa {

const std::vector<KnownErrorComment>& KnownErrorComments()
{
    static const std::vector<KnownErrorComment> rows = {
        {"Invalid default value for",
         "How to fix invalid value issue",
         MORVANE_HELP_KB_URL "/mysql-error-1067"},
        {"Incorrect datetime value",
         "How to fix invalid value issue",
         MORVANE_HELP_KB_URL "/mysql-error-1067"},
        {"You do not have the SUPER Privilege and Binary Logging is Enabled",
         "How to fix logging issue",
         MORVANE_HELP_KB_URL "/mysql-error-1419"},
        {"Specified Key was too Long",
         "How to fix key length issue",
         MORVANE_HELP_KB_URL "/mysql-error-1071"},
        {"Can't connect to MySQL server",
         "How to fix connection issue",
         MORVANE_HELP_KB_URL "/mysql-error-2003"},
        {"not Recognized as an Internal or External Command",
         "How to fix mysql utility issue",
         MORVANE_HELP_GUIDE_URL "/mysql-not-recognized-during-import"},
        {"Binary logging not possible. Message:",
         "How to fix logging issue",
         MORVANE_HELP_KB_URL "/mysql-error-1598"},
        {"The used command is not allowed with this MySQL version",
         "How to fix not allowed command issue",
         MORVANE_HELP_KB_URL "/mysql-error-1148"},
        {"Loading local data is disabled",
         "How to fix lcal data load issue",
         MORVANE_HELP_KB_URL "/mysql-error-3948"},
        {"Duplicate entry for key",
         "This is a common problem for MYSQL 5.7. MySQL ignores trailing spaces in string comparisons.\nFrom MYSQL 5.7 point of view there is no difference between '1234 ' and '1234'.\nIn MYSQL 8.0 this problem already resolved.\nPlease check the data in the source database for this table.",
         ""},
        {"doesn't exist",
         "The specified table is not created in the target database, need to select it for conversion.",
         ""},
        {"The MySQL server is running with the --secure-file-priv option",
         "Please set the IMPORT_FROM_CLIENT option to Yes.",
         MORVANE_HELP_DOCS_URL "/options-file.html#MySQL-IMPORT_FROM_CLIENT"},
        {"Unknown database",
         "The tool does not create schemas by itself.\nPossible solutions :\n1. manually create a schema in the target database before starting conversion\n2. use the Remove Schema Names option\n3. use the Change schema names to option and specify the name of the existing database",
         MORVANE_HELP_DOCS_URL "/conversion-options.html#remove-schema-names"},
        {"already exists",
         "Possible solutions:\n1. manually delete the object in the target database\n2. use the Generate the DROP Statement option",
         MORVANE_HELP_DOCS_URL "/conversion-options.html#generate-drop-statement"},
        {"Access denied for user",
         "Possible solutions:\n1. The user doesn’t exist.Check if the user exists in the database,and if they don’t, create a new user.\n2. The password is incorrect.To fix this, reset the MySQL password.\n3. Connecting to the wrong host.Double check that the host you’re connecting to is correct.\n4. If access denied to database, you can just assign all privileges to the created user",
         MORVANE_HELP_KB_URL "/mysql-target-user-privileges"},
        {"Failed to add the foreign key",
         "To fix this issue please set the CHARACTER_SET=utf8mb4 option in the [MySQL] section\nInstructions on how to set the option in tool",
         MORVANE_HELP_DOCS_URL "/options-file.html?search=CHARACTER_SET#MySQL"},
        {"Failed to open the referenced table",
         "A table has a foreign key that references a table that is not created in the target database. Please select the parent table for conversion.",
         ""},
    };
    return rows;
}

const char* const kMySqlFamily[4] = {"MySQL", "Google Cloud SQL for MySQL", "Amazon Aurora (compatibility with MySQL)", "MariaDB"};

} // namespace Vqa
