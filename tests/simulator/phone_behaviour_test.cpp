// What the phone does on messages and calls.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/config_parser.h"
#include "platform/expansion_module.h"
#include "platform/log.h"
#include "platform/named_lock.h"
#include "platform/os_services.h"
#include "platform/shared_text.h"
#include "tests/simulator/simulator_test.h"

namespace {

using BehaviourTest = PhoneTest;
using Lines = std::vector<std::string>;

void post(const char* thread, unsigned message, int wParam = 0) {
  msgPostMsgToThread(msgGetThreadByName(thread), message, wParam, 0);
}

void changed(int area, int detail = 0) {
  msgBroadpostThreadMsg(0x10007, area, detail);
}

TEST_F(BehaviourTest, AnswersAsAHealthyPhone) {
  for (const char* name : {"app_hostapp", "app_dispsvc", "app_sipClient0", "app_sipClient15", "app_pcapServer",
                           "autoServer", "smGui", "bluetooththread"})
    EXPECT_NE(msgGetThreadByName(name), nullptr) << name;
  for (const char* name : {"", "app_sipClient16", "app_hostap", static_cast<const char*>(nullptr)})
    EXPECT_EQ(msgGetThreadByName(name), nullptr);
  EXPECT_EQ(msgSendMsgToThread(nullptr, 1, 0, 0) + msgPostMsgToThread(nullptr, 1, 0, 0), -2);
  EXPECT_EQ(ask("app_hostapp", 0x30007), 1);
  EXPECT_EQ(ask("autoServer", 0xa0001) + ask("smGui", 0xb0001) + ask("app_hostapp", 0x12345), 0);
  for (const auto& [account, status] : {std::pair{0, 2}, {1, 0}, {15, 0}, {16, 6}, {-1, 6}})
    EXPECT_EQ(ask("app_hostapp", 0x30006, account), status);
  setState(R"({"answers":{"app_hostapp 0x30006":5,"app_hostapp 0x30007":-1,"smGui 0xb0001":1}})");
  EXPECT_EQ((std::vector{ask("app_hostapp", 0x30006, 99), ask("app_hostapp", 0x30007), ask("smGui", 0xb0001)}),
            (std::vector{5, kMessageNoAnswer, 1}));
  setState(R"({"answers":{"app_hostapp 0x30006":null}})");
  EXPECT_EQ(ask("app_hostapp", 0x30006, 99), 6);
}

TEST_F(BehaviourTest, AnswersReplaceWhatIsDone) {
  setState(R"({"answers":{"app_hostapp 0x10007":3,"app_hostapp 0xa0002":-1},"missingApplications":["smGui"],
    "registration":[3]})");
  const std::string before = everythingStored();
  EXPECT_EQ(ask("app_hostapp", 0x10007, 0x2e), 3);
  post("app_hostapp", 0x10007, 0x37);
  EXPECT_EQ(msgPostMsgToThreadEx(msgGetThreadByName("app_hostapp"), 0xa0002, 100, 0, "1", 2), -1);
  changed(3, 0);
  EXPECT_EQ(ask("app_hostapp", 0x30006), 3);
  EXPECT_EQ(everythingStored(), before);
  EXPECT_EQ(messages()[2], "post app_hostapp 0xa0002 100 0 [1]");
  EXPECT_EQ(msgGetThreadByName("smGui"), nullptr);
  setState(R"({"answers":{"app_hostapp 0x10007":null},"missingApplications":null})");
  EXPECT_EQ(ask("app_hostapp", 0x10007, 0x2e), 1);
  EXPECT_NE(msgGetThreadByName("smGui"), nullptr);
}

TEST_F(BehaviourTest, DirectoriesOnServersTakeASecond) {
  const auto fetched = [] {
    post("app_hostapp", 0x10007, 0x37);
    const std::string seen = config("BsftCustomListStatus");
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    return seen + configParser_GetConfigString("BsftCustomListStatus");
  };
  setState(R"({"networkDirectories":["A","B b"]})");
  EXPECT_EQ(fetched(), "23");
  setState(R"({"networkDirectoryError":"down"})");
  EXPECT_EQ(fetched(), "24");
  EXPECT_EQ(config("BsftCustomListFailReason BsftCustomListAll"), "down|A,B b");
}

TEST_F(BehaviourTest, ProvisioningRunsForAWhile) {
  const auto start = std::chrono::steady_clock::now();
  post("autoServer", 0x1000b);
  EXPECT_EQ(ask("autoServer", 0xa0001), 0);
  post("autoServer", 0xb0001);
  while (ask("autoServer", 0xa0001) == 1) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  EXPECT_GE(taken.count(), 3);
  EXPECT_LT(taken.count(), 4);
  post("app_hostapp", 0x1000b);
  EXPECT_EQ(ask("autoServer", 0xa0001), 1);
  setState(R"({"rebootSeconds":1})");
  osShell("reboot");
  EXPECT_EQ(ask("autoServer", 0xa0001), 0);
}

TEST_F(BehaviourTest, TheExportedConfigurationKeepsSecrets) {
  for (const char* key : {"AutoProvisionPassword", "AutoProvisionAESKey16", "PhoneUnlockPIN", "SomeSecretWord",
                          "LdapPwd", "LDAPpswd", "AccountPassword@2"})
    setConfig(key, "hidden-value");
  setConfig("AutoProvisionServerURL=https://me:hidden-value@example.com/&TextLogo=shown ü&AccountLabel@2=Reception");
  EXPECT_EQ(ask("app_hostapp", 0x3001f), 1);
  const std::string text = content("/tmp/phonecfg.ini");
  for (const char* shown : {"TextLogo=shown ü\n", "[account 2]\nAccountLabel=Reception\n", "UserNameAdmin=admin\n"})
    EXPECT_THAT(text, HasSubstr(shown));
  for (const char* secret : {"hidden-value", "Password"}) EXPECT_THAT(text, Not(HasSubstr(secret)));
}

TEST_F(BehaviourTest, ASavedAccountRegistersAgain) {
  const std::tuple<const char*, const char*, const char*, int> cases[] = {
      {"1", "sip.example.com", "1001", 2}, {"1", "", "1001", 3}, {"1", "h", "", 4}, {"0", "h", "u", 0}};
  for (const auto& [enabled, host, user, status] : cases) {
    setConfig("AccountEnable@3", enabled);
    setConfig("AccountSIPServerHost@3", host);
    setConfig("AccountUserName@3", user);
    changed(3, 3);
    EXPECT_EQ(ask("app_hostapp", 0x30006, 3), status);
  }
  setConfig("AccountEnable@4=1&AccountUserName@4=u");
  write("/config/user/voip/sipAccount4.cfg", "[sipserver2]\nserver=backup.example.com\n");
  setState(R"({"registration":[1]})");
  for (const int account : {4, 16, -1}) changed(3, account);
  EXPECT_EQ(state()["registration"], nlohmann::json({1, 0, 0, 0, 2}));
}

TEST_F(BehaviourTest, StaticAddressesCountOnceTheNetworkIsUp) {
  const auto address = [] { return state()["network"]["localIPv4"]; };
  setConfig("NetworkWanType=2&NetworkWanStaticIp=198.51.100.7");
  EXPECT_EQ(address(), "192.0.2.46");
  changed(9);
  EXPECT_EQ(address(), "198.51.100.7");
  setState(R"({"network":{"localIPv4":"203.0.113.9"}})");
  changed(9);
  EXPECT_EQ(address(), "203.0.113.9");
  EXPECT_EQ(simulator::rebootCount(), 0);
}

TEST_F(BehaviourTest, Reboots) {
  post("app_hostapp", 0x10101, 2);
  EXPECT_EQ(messages(), (Lines{"post app_hostapp 0x10101 2 0", "system reboot app_hostapp 0x10101"}));
  EXPECT_EQ(simulator::rebootCount(), 0);
  setState(R"({"rebootSeconds":1,"talking":true,"registration":[3]})");
  post("app_hostapp", 0x10101, 2);
  EXPECT_TRUE(simulator::rebooting());
  changed(9);
  osShell("reboot");
  EXPECT_EQ(simulator::rebootCount(), 3);
  EXPECT_EQ(messages(),
            (Lines{"post app_hostapp 0x10101 2 0", "system reboot app_hostapp 0x10101", "broadcast 0x10007 9 0",
                   "system reboot network settings", "system shell reboot", "system reboot shell"}));
  EXPECT_EQ(ask("app_hostapp", 0x30007) * 10 + ask("app_hostapp", 0x30006), 12);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_FALSE(simulator::rebooting());
}

TEST_F(BehaviourTest, ShellCommandsRunInTheRoot) {
  EXPECT_EQ(osShell("(pwd; which ps; command -v sed) > tmp/where; killall x; ip link set eth0 down"), 0);
  const std::string root = fs::canonical(file("/").parent_path()).string();
  EXPECT_EQ(content("/tmp/where"), root + "\n" + root + "/bin/ps\n/usr/bin/sed\n");
  const std::pair<const char*, int> commands[] = {
      {"exit 3", 3}, {"kill -9 $$", -1}, {"no-such-command 2>/dev/null", 127}, {"", 0}};
  for (const auto& [command, status] : commands) EXPECT_EQ(osShell(command), status) << command;
  EXPECT_EQ(messages()[1], "system shell exit 3");
  EXPECT_EQ(osShell(std::string("a\0b", 3)), -1);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(osShell("echo"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(BehaviourTest, ExpansionModules) {
  EXPECT_EQ(expansionOpen("/dev/exp0") + ask("app_hostapp", 0x3000e), -1);
  setState(R"({"expansionModules":[{"type":0,"hardware":"1.2","firmware":"f"},{"type":2}]})");
  EXPECT_EQ(ask("app_hostapp", 0x3000e), 0x11);
  EXPECT_EQ(expansionOpen("/dev/exp1"), -1);
  const int handle = expansionOpen("/dev/exp0");
  ExpansionRequest record{};
  record.textLength = 127;
  char text[128] = "old";
  // The result of a request, or -1.
  const auto result = [&](std::uint32_t request, std::uint16_t module, char* buffer = nullptr) {
    record.module = module;
    return expansionControl(handle, request, &record, buffer) == 0 ? record.result : -1;
  };
  EXPECT_EQ(result(kExpansionCount, 0) * 10 + result(kExpansionType, 1), 22);
  EXPECT_EQ(result(kExpansionSelect, 1) + result(kExpansionHardwareVersion, 0, text), 0);
  EXPECT_STREQ(text, "1.2");
  EXPECT_EQ(result(kExpansionFirmwareVersion, 1) + result(kExpansionType, 2) + result(0x1234, 1, text), -3);
  expansionClose(handle);
  EXPECT_EQ(result(kExpansionCount, 0), -1);
}

TEST_F(BehaviourTest, LogLinesCannotBeForged) {
  log.clear();
  log_log(2, 4, "%s\n", "a\nlog 2 3 forged\r\x1b[2J\x7f\xc2\x85\xc3\xbc");
  log_log(2, 6, "%s", std::string(5000, 'x').c_str());
  log_log(2, 3, "\n");
  EXPECT_EQ(log,
            (Lines{"4 a\\x0alog 2 3 forged\\x0d\\x1b[2J\\x7f\\xc2\\x85\xc3\xbc", "6 " + std::string(5000, 'x'), "3 "}));
}

TEST_F(BehaviourTest, SharedTextsKeepTheirFirstSize) {
  std::size_t capacity = 0;
  EXPECT_EQ(sharedTextGet("romTranStat", 0, &capacity), nullptr);
  char* text = sharedTextGet("romTranStat", 32, &capacity);
  EXPECT_EQ(sharedTextGet("romTranStat", 64, &capacity), text);
  EXPECT_EQ(capacity, 32);
  EXPECT_STREQ(text, "");
}

TEST_F(BehaviourTest, ControlWorksBesideAHandler) {
  std::thread other([] {
    for (int i = 0; i < 300; ++i) {
      setState(R"({"talking":true})");
      setConfig("A", std::to_string(i));
      control("GET", "journal");
    }
  });
  for (int i = 0; i < 300; ++i) {
    configParser_SetConfigString("B", std::to_string(i).c_str());
    osShell("true");
  }
  other.join();
  EXPECT_EQ(config("A") + config("B"), "299299");
}

TEST_F(BehaviourTest, WritesBusyLampsOut) {
  setState(R"({"blfList":[{"key":3,"value":"100","label":"Bob"},{"key":2,"extension":"*8"}]})");
  EXPECT_EQ(ask("app_hostapp", 0x3001e), 1);
  EXPECT_EQ(content("/tmp/tmpBLFListValues"), "3?v100?lBob?e$2?v?l?e*8");
}

TEST_F(BehaviourTest, NamedLocksKeepThreadsApart) {
  using Lock = ETL_BaseHelper::chMutex;
  Lock mine, other, refused;
  for (const char* name : {static_cast<const char*>(nullptr), "", "../x", "a/b", "a b", ".."})
    EXPECT_FALSE(refused.OpenMutex(name));
  EXPECT_FALSE(refused.Lock(0) || refused.Unlock());
  EXPECT_TRUE(mine.OpenMutex("Keys") && other.OpenMutex("Keys") && mine.Lock(0) && mine.Lock(-1));
  EXPECT_FALSE(other.Lock(0) || other.Lock(20));
  bool taken = false;
  std::thread waiting([&] { taken = other.Lock(-1); });
  EXPECT_TRUE(mine.Unlock());
  waiting.join();
  EXPECT_TRUE(taken);
  EXPECT_FALSE(mine.Lock(0));
  other.CloseMutex();
  EXPECT_TRUE(mine.Lock(0));
}

// Another process with a lock of its own kind: taken from the start of the file to its end, given back at its end.
TEST_F(BehaviourTest, NamedLocksKeepProcessesApart) {
  ETL_BaseHelper::chMutex mine;
  EXPECT_TRUE(mine.OpenMutex("Keys"));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    const int held = ::open(file("/tmp/Keys.lock").c_str(), O_RDWR);
    const bool isHeld = fcntl(held, F_SETLK, &lock) == 0 && ::write(ready[1], "", 1) == 1;
    if (isHeld) pause();
    _exit(1);
  }
  close(ready[1]);
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_FALSE(mine.Lock(20));
  kill(child, SIGKILL);
  EXPECT_TRUE(mine.Lock(-1));
  waitpid(child, nullptr, 0);
}

}  // namespace
