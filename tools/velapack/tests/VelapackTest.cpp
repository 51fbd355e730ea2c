#include "tools/velapack/Velapack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/package/Package.h"
#include "installer/package/PackageWriter.h"
#include "installer/package/SetupScript.h"
#include "installer/package/Trailer.h"
#include "installer/wizard/core/tests/BmpFile.h"
#include "tools/velapack/Description.h"

namespace fs = std::filesystem;

namespace {

std::string Pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed) % 251);
    return bytes;
}

// A 10 × 10 24-bit picture the installer draws, filled up with further bytes
// to fileSize.
std::string Picture(std::size_t fileSize, unsigned seed)
{
    vela::test::Bmp bmp;
    bmp.width = bmp.height = 10;
    bmp.pixels = Pattern(fileSize - 54, seed);
    return bmp.File();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string ReadFile(const fs::path& path)
{
    std::string bytes;
    EXPECT_TRUE(velapack::ReadWholeFile(velapack::StdioFiles(), path.string(), bytes)) << path;
    return bytes;
}

const char kDescription[] =
    "# A sample installer\n"
    "name = Relievo\n"
    "folder = [Program Files]\\Relievo\n"
    "welcome-pages = yes\n"
    "uninstall = no\n"
    "welcome-picture = welcome.bmp\n"
    "splash-picture = splash.bmp\n"
    "licence = licence.txt\n"
    "group = Relievo\n"
    "run-caption = Start Relievo now\n"
    "run = [InstallDir]\\Relievo.exe\n"
    "directory = [InstallDir]\n"
    "directory = [Start Menu]\\Relievo\n"
    "autoreg = [InstallDir]\\comp.ocx\n"
    "clear = [InstallDir]\\old.txt\n"
    "shortcut = Relievo | [InstallDir]\\Relievo.exe | | desktop\n"
    "shortcut = Help | [Windows Directory]\\hh.exe | [InstallDir]\\readme.chm\n"
    "file = 0 | empty.txt | [InstallDir]\\empty.txt\n"
    "file = 4 | small.bin | [InstallDir]\\small.bin\n"
    "file = 1 | comp.ocx | [InstallDir]\\comp.ocx\n"
    "file = 0 | big.bin | [InstallDir]\\data\\big.bin\n";

class Velapack : public ::testing::Test {
protected:
    fs::path dir;
    std::string out, err;

    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("velapack-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        WriteFile(dir / "welcome.bmp", Picture(1500, 1));
        WriteFile(dir / "splash.bmp", Picture(2500, 2));
        WriteFile(dir / "licence.txt", "Terms\nMore terms\n");
        WriteFile(dir / "empty.txt", "");
        WriteFile(dir / "small.bin", Pattern(2047, 3));
        WriteFile(dir / "comp.ocx", Pattern(2048, 4));
        WriteFile(dir / "big.bin", Pattern(3 * 1024 * 1024 + 5, 5));
        WriteFile(dir / "stub.exe", Pattern(velapack::kDefaultPackageOffset, 6));
        WriteFile(dir / "setup.txt", kDescription);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string P(const char* name) { return (dir / name).string(); }
    int Tool(std::vector<std::string> args)
    {
        out.clear();
        err.clear();
        return velapack::Run(args, out, err);
    }
    int BuildWith(const std::string& description)
    {
        WriteFile(dir / "setup.txt", description);
        return Tool({P("setup.txt"), "--stub", P("stub.exe"), "-o", P("setup.exe")});
    }
};

} // namespace

TEST_F(Velapack, BuildsListsVerifiesAndExtractsByteIdentically)
{
    ASSERT_EQ(BuildWith(kDescription), 0) << err;
    EXPECT_NE(out.find("note: added \"[InstallDir]\\data\" to [Directory]"), std::string::npos) << out;
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    const std::string installer = ReadFile(dir / "setup.exe");
    EXPECT_EQ(installer.substr(0, velapack::kDefaultPackageOffset), ReadFile(dir / "stub.exe"));

    ASSERT_EQ(Tool({"--verify", P("setup.exe")}), 0) << err;
    EXPECT_NE(out.find("sound"), std::string::npos);

    ASSERT_EQ(Tool({"--list", P("setup.exe")}), 0) << err;
    EXPECT_NE(out.find("name: Relievo\n"), std::string::npos) << out;
    EXPECT_NE(out.find("uninstall: 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("shortcut: Relievo -> [InstallDir]\\Relievo.exe (desktop)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("shortcut: Help -> [Windows Directory]\\hh.exe /[InstallDir]\\readme.chm\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("welcome picture: offset 40, size 1500, flag B: [WelPic]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("2: offset 4040, size 2047, flag 4: [InstallDir]\\small.bin\n"), std::string::npos) << out;
    EXPECT_NE(out.find("4 files"), std::string::npos) << out;

    ASSERT_EQ(Tool({"--extract", P("setup.exe"), P("out")}), 0) << err;
    EXPECT_EQ(ReadFile(dir / "out" / "welcome.bmp"), ReadFile(dir / "welcome.bmp"));
    EXPECT_EQ(ReadFile(dir / "out" / "splash.bmp"), ReadFile(dir / "splash.bmp"));
    EXPECT_EQ(ReadFile(dir / "out" / "1-empty.txt"), "");
    EXPECT_EQ(ReadFile(dir / "out" / "2-small.bin"), ReadFile(dir / "small.bin"));
    EXPECT_EQ(ReadFile(dir / "out" / "3-comp.ocx"), ReadFile(dir / "comp.ocx"));
    EXPECT_TRUE(ReadFile(dir / "out" / "4-big.bin") == ReadFile(dir / "big.bin"));

    const vela::SetupScriptContents s = vela::ReadSetupScript(ReadFile(dir / "out" / "setup.ini"));
    EXPECT_EQ(s.readme, "Terms\r\nMore terms\r\n");
    EXPECT_EQ(s.directories, (std::vector<std::string>{"[InstallDir]", "[Start Menu]\\Relievo", "[InstallDir]\\data"}));
    EXPECT_EQ(s.totalSize, std::to_string(2047 + 2048 + 3 * 1024 * 1024 + 5));
}

TEST_F(Velapack, ExtractKeepsEveryFileInsideItsFolder)
{
    ASSERT_EQ(BuildWith(kDescription), 0) << err;
    std::string installer = ReadFile(dir / "setup.exe");
    const std::size_t at = installer.find("[InstallDir]\\small.bin");
    ASSERT_NE(at, std::string::npos);
    installer.replace(at + 13, 9, "a/../../z");  // same width: the table stays aligned
    WriteFile(dir / "setup.exe", installer);

    ASSERT_EQ(Tool({"--extract", P("setup.exe"), P("out")}), 0) << err;
    EXPECT_EQ(ReadFile(dir / "out" / "2-z"), ReadFile(dir / "small.bin"));
    // out/a/../../z is the test's own folder: nothing may land there.
    EXPECT_FALSE(fs::exists(dir / "z"));
}

TEST_F(Velapack, ExtractTakesThePicturesOnlyWhenTheInstallerReadsThem)
{
    std::string description = kDescription;
    description.replace(description.find("welcome-pages = yes"), 19, "welcome-pages = no ");
    ASSERT_EQ(BuildWith(description), 0) << err;
    std::string installer = ReadFile(dir / "setup.exe");
    const std::size_t at = installer.find("[WelPic]");
    ASSERT_NE(at, std::string::npos);
    installer.replace(at + 268, 20, "99999999            ");  // never read without welcome pages
    installer.resize(installer.size() - vela::kTrailerSize);  // laid out by hand: no integrity trailer
    WriteFile(dir / "setup.exe", installer);

    ASSERT_EQ(Tool({"--verify", P("setup.exe")}), 0) << err;
    ASSERT_EQ(Tool({"--extract", P("setup.exe"), P("out")}), 0) << err;
    EXPECT_FALSE(fs::exists(dir / "out" / "welcome.bmp"));
    EXPECT_FALSE(fs::exists(dir / "out" / "splash.bmp"));
    EXPECT_EQ(ReadFile(dir / "out" / "2-small.bin"), ReadFile(dir / "small.bin"));
}

TEST_F(Velapack, VerifyAndListReportADamagedInstaller)
{
    ASSERT_EQ(BuildWith(kDescription), 0) << err;
    std::string installer = ReadFile(dir / "setup.exe");
    WriteFile(dir / "setup.exe", installer.substr(0, installer.size() - 100));
    EXPECT_EQ(Tool({"--verify", P("setup.exe")}), 1);
    EXPECT_NE(err.find("damaged: file line 4"), std::string::npos) << err;
    EXPECT_EQ(Tool({"--list", P("setup.exe")}), 1);
    EXPECT_NE(out.find("name: Relievo"), std::string::npos);
    EXPECT_NE(err.find("damaged"), std::string::npos);
    EXPECT_EQ(Tool({"--extract", P("setup.exe"), P("out")}), 1);

    // At the wrong offset there is no package at all.
    WriteFile(dir / "setup.exe", installer);
    EXPECT_EQ(Tool({"--verify", P("setup.exe"), "--offset", "4096"}), 1);
    EXPECT_EQ(Tool({"--list", P("setup.exe"), "--offset", "4096"}), 1);
}

// What velapack shows a person is in the locale's encoding: a note and a
// listing of a package with Chinese names, under UTF-8 and under code page
// 936; the files themselves keep their GB2312 bytes.
TEST_F(Velapack, ChineseNamesAreShownInTheLocalesEncoding)
{
    // 我的程序 in UTF-8 and in GB2312.
    const std::string utf8 = "\xE6\x88\x91\xE7\x9A\x84\xE7\xA8\x8B\xE5\xBA\x8F";
    const std::string gb = "\xCE\xD2\xB5\xC4\xB3\xCC\xD0\xF2";
    WriteFile(dir / "setup.txt", "name = " + utf8 + "\nfolder = [Program Files]\\" + utf8 +
                                     "\nwelcome-pages = no\nuninstall = no\nrun = x\ngroup = " + utf8 +
                                     "\nshortcut = " + utf8 + " | [InstallDir]\\a.bin\nfile = 0 | empty.txt | [InstallDir]\\" +
                                     utf8 + "\\a.bin\n");
    const std::vector<std::string> build = {P("setup.txt"), "--stub", P("stub.exe"), "-o", P("setup.exe")};
    struct Case {
        velapack::DisplayEncoding display;
        std::string name;
    } cases[] = {{velapack::DisplayEncoding::Utf8, utf8}, {velapack::DisplayEncoding::Gb2312, gb}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display == velapack::DisplayEncoding::Utf8 ? "UTF-8" : "code page 936");
        out.clear();
        err.clear();
        ASSERT_EQ(velapack::Run(build, out, err, c.display), 0) << err;
        EXPECT_NE(out.find("note: added \"[Start Menu]\\" + c.name + "\" to [Directory]\n"), std::string::npos) << out;
        EXPECT_NE(out.find("note: added \"[InstallDir]\\" + c.name + "\" to [Directory]\n"), std::string::npos) << out;

        out.clear();
        ASSERT_EQ(velapack::Run({"--list", P("setup.exe")}, out, err, c.display), 0) << err;
        EXPECT_NE(out.find("  name: " + c.name + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("  group: " + c.name + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("  shortcut: " + c.name + " -> [InstallDir]\\a.bin\n"), std::string::npos) << out;
        EXPECT_NE(out.find("flag 0: [InstallDir]\\" + c.name + "\\a.bin\n"), std::string::npos) << out;
        if (c.display == velapack::DisplayEncoding::Utf8) {
            EXPECT_EQ(out.find(gb), std::string::npos) << "no GB2312 bytes reach a UTF-8 terminal";
        }
    }
    // The script keeps its GB2312 bytes.
    fs::create_directories(dir / "out");
    ASSERT_EQ(Tool({"--extract", P("setup.exe"), P("out")}), 0) << err;
    EXPECT_NE(ReadFile(dir / "out" / "setup.ini").find("\r\n" + gb + "\r\n"), std::string::npos);
}

TEST_F(Velapack, DamagedNamesInAPackageAreShownEscaped)
{
    vela::PackageDescription d;
    d.displayName = "Bad\x80\xB0" "A\x1B[2J";
    d.defaultFolder = "[Program Files]\\Bad";
    d.showWelcomePages = false;
    d.menuGroup = "G\xFF";
    d.runCommand = "x";
    d.directories = {"[InstallDir]"};
    std::string package, problem;
    ASSERT_TRUE(vela::BuildPackage(d, package, problem)) << problem;
    WriteFile(dir / "setup.exe", Pattern(velapack::kDefaultPackageOffset, 6) + package);
    for (auto display : {velapack::DisplayEncoding::Utf8, velapack::DisplayEncoding::Gb2312}) {
        out.clear();
        err.clear();
        ASSERT_EQ(velapack::Run({"--list", P("setup.exe")}, out, err, display), 0) << err;
        EXPECT_NE(out.find("  name: Bad\\x80\\xB0A\\x1B[2J\n"), std::string::npos) << out;
        EXPECT_NE(out.find("  group: G\\xFF\n"), std::string::npos) << out;
        EXPECT_EQ(out.find('\x1B'), std::string::npos);
        EXPECT_EQ(out.find('\x80'), std::string::npos);
    }
}

TEST_F(Velapack, ARelocatedStubIsReadWithItsOffset)
{
    WriteFile(dir / "stub.exe", Pattern(8192, 7));
    ASSERT_EQ(BuildWith(kDescription), 0) << err;
    EXPECT_NE(out.find("carries no package offset; the package lies at offset 8192"), std::string::npos) << out;
    EXPECT_EQ(Tool({"--verify", P("setup.exe"), "--offset", "8192"}), 0) << err;
    EXPECT_EQ(Tool({"--verify", P("setup.exe")}), 1);
}

namespace {

// A stub whose tagged slot carries the given package offset.
std::string StubWithSlot(std::size_t size, std::uint64_t offset)
{
    std::string stub = Pattern(size, 8);
    std::string slot("VelaPackageOfs=", 16);
    for (int i = 0; i < 8; ++i) slot += static_cast<char>((offset >> (8 * i)) & 0xFF);
    stub.replace(1000, slot.size(), slot);
    return stub;
}

} // namespace

TEST_F(Velapack, TheStubsOwnOffsetIsUsedAndChecked)
{
    WriteFile(dir / "stub.exe", StubWithSlot(12288, 12288));
    ASSERT_EQ(BuildWith(kDescription), 0) << err;
    EXPECT_EQ(out.find("carries no package offset"), std::string::npos) << out;
    ASSERT_EQ(Tool({"--list", P("setup.exe")}), 0) << err;
    EXPECT_NE(out.find("Package at offset 12288"), std::string::npos) << out;
    EXPECT_EQ(Tool({"--verify", P("setup.exe")}), 0) << err;
    EXPECT_EQ(Tool({"--verify", P("setup.exe"), "--offset", std::to_string(velapack::kDefaultPackageOffset)}), 1);

    fs::remove(dir / "setup.exe");
    WriteFile(dir / "stub.exe", StubWithSlot(12000, 12288));
    EXPECT_EQ(BuildWith(kDescription), 1);
    EXPECT_NE(err.find("expects its package at offset 12288 but is 12000 bytes long"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "setup.exe"));
}

TEST_F(Velapack, RefusesWhatTheFormatCannotHold)
{
    // Mostly one line added to the sample description (its 21 lines), and
    // what the refusal says.
    const std::string d = kDescription;
    struct Case {
        std::string description;
        std::string words;
    };
    const Case cases[] = {
        {d + "file = 0 | missing.bin | [InstallDir]\\m.bin\n", "line 22: cannot read the file"},
        {d + "shortcut = " + std::string(101, 'n') + " | [InstallDir]\\a.exe\n", "wider than 100"},
        {d + "shortcut = A | [InstallDir]\\bin/a.exe | x\n", "slash"},
        {d + "file = 0 | empty.txt | [InstallDir]\\" + std::string(256, 'x') + "\n", "wider than 268"},
        {d + "file = 3 | empty.txt | [InstallDir]\\a\n", "flag"},
        // Values the installer would misread: a section header, a NUL byte.
        {d + "run-caption = [File]\n", "line 22: the value \"[File]\" would be read as a section header"},
        {d + "group = A" + std::string(1, '\0') + "B\n", "line 22: the line holds a NUL byte"},
        {d + "colour = blue\n", "line 22: unknown key \"colour\""},
        {"folder = [Program Files]\\A\nrun = x\nwelcome-pages = no\n", "no name"},
        {"name = A\nfolder = [Program Files]\\A\nrun = x\n", "welcome-picture"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildWith(c.description), 1) << c.words;
        EXPECT_NE(err.find(c.words), std::string::npos) << err;
    }
    EXPECT_FALSE(fs::exists(dir / "setup.exe")) << "a refused build writes nothing";
    EXPECT_EQ(BuildWith("name = A\nfolder = [Program Files]\\A\nrun = x\nwelcome-pages = no\n"), 0) << err;
    EXPECT_TRUE(fs::exists(dir / "setup.exe"));
}

TEST_F(Velapack, WrongUsageIsExplained)
{
    EXPECT_EQ(Tool({}), 2);
    EXPECT_NE(err.find("usage"), std::string::npos);
    EXPECT_EQ(Tool({"--list"}), 2);
    EXPECT_EQ(Tool({"--verify", P("setup.exe"), "--offset", "12x"}), 2);
    EXPECT_EQ(Tool({P("setup.txt"), "--stub", P("stub.exe")}), 2);
    EXPECT_EQ(Tool({"--bogus"}), 2);
}

TEST(Description, ReadsEveryKey)
{
    vela::PackageDescription d;
    std::string problem;
    ASSERT_TRUE(velapack::ParseDescription("name = A B\n"
                                           "folder = [Program Files]\\A\r\n"
                                           "  # comment\n"
                                           "welcome-pages = no\n"
                                           "uninstall = yes\n"
                                           "run-caption = Go?\n"
                                           "run = [InstallDir]\\a.exe\n"
                                           "shortcut = A | [InstallDir]\\a.exe | -x\n"
                                           "shortcut = B | [InstallDir]\\b.exe | | desktop\n",
                                           "", velapack::StdioFiles(), d, problem))
        << problem;
    EXPECT_EQ(d.displayName, "A B");
    EXPECT_EQ(d.defaultFolder, "[Program Files]\\A");
    EXPECT_FALSE(d.showWelcomePages);
    EXPECT_TRUE(d.registerUninstall);
    EXPECT_EQ(d.runCaption, "Go?");
    ASSERT_EQ(d.shortcuts.size(), 2u);
    EXPECT_EQ(d.shortcuts[0].arguments, "-x");
    EXPECT_FALSE(d.shortcuts[0].onDesktop);
    EXPECT_EQ(d.shortcuts[1].arguments, "");
    EXPECT_TRUE(d.shortcuts[1].onDesktop);

    EXPECT_FALSE(velapack::ParseDescription("name = A\nwelcome-pages = maybe\n", "", velapack::StdioFiles(), d, problem));
    EXPECT_EQ(problem, "line 2: welcome-pages must be yes or no");
    EXPECT_FALSE(velapack::ParseDescription("name A\n", "", velapack::StdioFiles(), d, problem));
    EXPECT_EQ(problem, "line 1: expected \"key = value\"");
    EXPECT_FALSE(velapack::ParseDescription("shortcut = A | b | c | sofa\n", "", velapack::StdioFiles(), d, problem));
    EXPECT_NE(problem.find("desktop"), std::string::npos);
}

TEST(Description, FoldersThatNothingCreatesAreNamed)
{
    vela::PackageDescription d;
    d.directories = {"[InstallDir]\\back", "[Start Menu]\\Group"};
    d.menuGroup = "Group";
    d.shortcuts = {{"A", "[InstallDir]\\a.exe", "", false}};
    d.files = {{"[InstallDir]\\a.exe", '0', ""},
               {"[InstallDir]\\back\\b1.bmp", '0', ""},
               {"[Windows System]\\x.ocx", '1', ""},
               {"[InstallDir]\\sample\\s1.bmp", '0', ""},
               {"[InstallDir]\\\xE5\x5C\\c.txt", '0', ""}};
    std::vector<std::string> missing = velapack::MissingFolders(d);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_NE(missing[0].find("\"[InstallDir]\\sample\""), std::string::npos) << missing[0];
    EXPECT_NE(missing[1].find("\"[InstallDir]\\\xE5\x5C\""), std::string::npos) << missing[1];

    d.menuGroup = "Other";
    missing = velapack::MissingFolders(d);
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_NE(missing[2].find("program group"), std::string::npos);
}

TEST_F(Velapack, VerifyChecksTheIntegrityTrailer)
{
    ASSERT_EQ(BuildWith(kDescription), 0) << err;
    const std::string installer = ReadFile(dir / "setup.exe");
    const std::string package = installer.substr(velapack::kDefaultPackageOffset);
    ASSERT_GT(package.size(), vela::kTrailerSize);
    ASSERT_EQ(package.substr(package.size() - vela::kTrailerSize, 8), "VELASUM1");
    ASSERT_EQ(Tool({"--verify", P("setup.exe")}), 0) << err;
    EXPECT_NE(out.find("the integrity trailer matches"), std::string::npos) << out;

    // One flipped byte in a stored file: every number still fits, only the
    // trailer tells.
    std::string flipped = installer;
    flipped[installer.size() - vela::kTrailerSize - 1000] ^= 0x20;
    WriteFile(dir / "setup.exe", flipped);
    EXPECT_EQ(Tool({"--verify", P("setup.exe")}), 1);
    EXPECT_NE(err.find("CRC-32"), std::string::npos) << err;

    WriteFile(dir / "setup.exe", installer.substr(0, installer.size() - 10));
    EXPECT_EQ(Tool({"--verify", P("setup.exe")}), 1);
    EXPECT_NE(err.find("cut short"), std::string::npos) << err;

    WriteFile(dir / "setup.exe", installer.substr(0, installer.size() - vela::kTrailerSize));
    EXPECT_EQ(Tool({"--verify", P("setup.exe")}), 0) << err;
    EXPECT_NE(out.find("no integrity trailer"), std::string::npos) << out;
}

TEST_F(Velapack, SigningOptionsAreCheckedBeforeAnythingIsBuilt)
{
    WriteFile(dir / "cert.pem", "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    WriteFile(dir / "key.pem", "-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n");
    WriteFile(dir / "pass.txt", "secret\n");
    const std::vector<std::string> build = {P("setup.txt"), "--stub", P("stub.exe"), "-o", P("setup.exe")};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = build;
        args.insert(args.end(), extra.begin(), extra.end());
        return Tool(args);
    };
#ifdef _WIN32
    // The Windows tool has no osslsigncode to run: it refuses at once.
    EXPECT_EQ(with({"--sign", P("cert.pem"), "--key", P("key.pem")}), 2);
    EXPECT_NE(err.find("osslsigncode"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "setup.exe"));
    return;
#endif
    EXPECT_EQ(with({"--sign", P("cert.pem")}), 2);
    EXPECT_NE(err.find("--key"), std::string::npos) << err;
    EXPECT_EQ(with({"--sign", P("missing.pem"), "--key", P("key.pem")}), 2);
    EXPECT_EQ(with({"--sign", P("cert.pem"), "--key", P("key.pem"), "--pass-file", P("pass.txt"), "--pass-env",
                    "HOME"}),
              2);
    EXPECT_EQ(with({"--sign", P("cert.pem"), "--key", P("key.pem"), "--pass-env", "VELAPACK_UNSET_VARIABLE"}), 2);
    EXPECT_EQ(with({"--key", P("key.pem")}), 2) << "a key without --sign";
    EXPECT_FALSE(fs::exists(dir / "setup.exe"));

    // A stub that is no PE file cannot be signed: no installer is left.
    EXPECT_EQ(with({"--sign", P("cert.pem"), "--key", P("key.pem")}), 1);
    EXPECT_FALSE(fs::exists(dir / "setup.exe"));
}
