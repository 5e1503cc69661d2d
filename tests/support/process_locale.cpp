// Runs a test program in the process locale named by TCH_TEST_LOCALE, as a
// user's desktop sets it (QApplication calls setlocale(LC_ALL, "")): both the
// C locale and the C++ global locale. The number texts and the full mixed
// route run again in each locale users have, so that no number text can come
// to depend on it. Without the variable the program keeps the C locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <stdexcept>
#include <string>

namespace tch::test {
namespace {

class ProcessLocale : public testing::Environment {
 public:
  void SetUp() override {
    const char* name = std::getenv("TCH_TEST_LOCALE");
    if (name == nullptr || *name == '\0') return;
    try {
      // A named global C++ locale sets the C locale as well.
      std::locale::global(std::locale(name));
    } catch (const std::runtime_error&) {
      GTEST_SKIP() << "locale " << name
                   << " is not installed here (scripts/setup.sh makes it as root)";
    }
    ASSERT_NE(std::setlocale(LC_ALL, nullptr), std::string("C")) << name;
    // Every locale the tests name writes a decimal comma: the C library's
    // own number texts would differ from the C locale's.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",") << name;
  }
};

[[maybe_unused]] testing::Environment* const kProcessLocale =
    testing::AddGlobalTestEnvironment(new ProcessLocale);

}  // namespace
}  // namespace tch::test
