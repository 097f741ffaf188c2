#include "app/ProgramLocale.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>
#include <log4cplus/spi/factory.h>

#include <cstdlib>
#include <sstream>

#include "TempDir.h"
#include "platform/Process.h"

using test_support::TempDir;

namespace {

std::string Formatted(const std::locale& locale) {
    std::ostringstream out;
    out.imbue(locale);
    out << 1234567 << ' ' << 2.5;
    return out.str();
}

}  // namespace

TEST(ProgramLocaleTest, ChineseWhenPresentWithNumbersInTheClassicForm) {
    // A private zh_CN.UTF-8 (its digit grouping would write "1,234,567").
    TempDir dir;
    auto compile = platform::Process::Start(
        {{"localedef", "-i", "zh_CN", "-f", "UTF-8", dir / "zh_CN.UTF-8"}, {}, false});
    if (!compile || compile->Wait() != 0) GTEST_SKIP() << "localedef cannot make zh_CN.UTF-8 here";
    setenv("LOCPATH", dir.Path().c_str(), 1);
    ASSERT_EQ(Formatted(std::locale("zh_CN.UTF-8")), "1,234,567 2.5");

    const std::locale program = app::ProgramLocale();
    EXPECT_NE(program.name().find("zh_CN.UTF-8"), std::string::npos) << program.name();
    EXPECT_EQ(Formatted(program), "1234567 2.5");
    unsetenv("LOCPATH");
}

TEST(ProgramLocaleTest, WithoutChineseTheEnvironmentsLocaleIsUsed) {
    setenv("LOCPATH", "/nonexistent/locales", 1);
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Formatted(app::ProgramLocale()), "1234567 2.5");
    unsetenv("LOCPATH");
}

TEST(ProgramLocaleTest, InstallingMakesItGlobalAndNamesItForTheLog) {
    log4cplus::initialize();
    app::InstallProgramLocale();
    std::ostringstream out;  // takes the global locale
    out << 1200;
    EXPECT_EQ(out.str(), "1200");
    EXPECT_NE(log4cplus::spi::getLocaleFactoryRegistry().get("chs"), nullptr);
    app::InstallProgramLocale();  // a second call is harmless
}
