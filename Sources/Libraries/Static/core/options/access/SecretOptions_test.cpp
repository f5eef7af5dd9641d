#include <gtest/gtest.h>

#include "access/SecretOptions.h"

TEST(SecretOptions, PasswordsSecretsAndKeysAreMasked) {
  for (const char* name : {"PWD", "ODBC_PWD", "PWD2", "SECRET_ACCESS_KEY", "ACCESS_KEY_ID", "CLIENT_KEY",
                           "TDB_ORACLE_PASSWORD", "pwd", "SourcePassword", "KEY", "SSL_KEY2"}) {
    EXPECT_TRUE(Vqo::IsSecretOptionName(name)) << name;
    EXPECT_EQ(Vqo::ShownOptionValue(name, "hunter2"), "********") << name;
  }
  for (const char* name : {"USER", "CONVERT_LF_KEYS", "USE_SP_PRIMARYKEY", "DATABASE", "MONKEY_BUSINESS", ""}) {
    EXPECT_FALSE(Vqo::IsSecretOptionName(name)) << name;
    EXPECT_EQ(Vqo::ShownOptionValue(name, "v"), "v") << name;
  }
  EXPECT_FALSE(Vqo::IsSecretOptionName(nullptr));
  // An empty secret shows as empty: nothing to hide, and the user sees it is unset.
  EXPECT_EQ(Vqo::ShownOptionValue("PWD", ""), "");
}
