// The network pages: saves that need a restart, which the page waits for, and that may cost the connection; uploads.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import test from "node:test";
import { answerDialogs, assertErrors, axe, enter, phone, press, save, screenshot, values } from "./phone.mjs";

test("network settings are saved alone or with a restart, which the page waits for", async () => {
  const page = await phone.openAs("admin", "network");
  const address = { NetworkWanStaticIp: "192.168.1.77", NetworkWanStaticMask: "255.255.255.0", NetworkWanStaticGateWay: "192.168.1.1" };
  await enter(page, { ipv4type: "2", ...address });
  await save(page);
  assert.deepEqual(await axe(page), []);
  await screenshot(page, "network-restart");
  await press(page, "Go back");
  await phone.assertSaves(page, { NetworkWanType: "2", ...address }, "Save only");
  assert.match(page.url(), /p=network&q=load$/);

  phone.expectProblems("503", "ERR_");
  await phone.state({ rebootSeconds: 1 });
  await enter(page, { ipv4type: "1", NetworkPppoeUser: "line7" });
  await save(page);
  await press(page, "Save and restart");
  await page.getByText("The phone is restarting").waitFor();
  await screenshot(page, "notice-restart");
  await page.waitForURL(/p=login&q=loginForm&jumpto=network/, { timeout: 30_000 });
  await phone.logIn(page, "admin", "admin");
  assert.deepEqual(await values(page, "NetworkPppoeUser", "NetworkPppoePin"), ["line7", "********"]);
  assert.equal(await page.textContent("#message"), "");
});

test("what may lock the reader out is said before it is saved, and ports and numbers fit each other", async () => {
  await phone.configure({ HttpsServerSwitch: "1", NetworksnmpSwitch: "1", VlanDhcpSwitch: "1" });
  const page = await phone.openAs("admin", "network-adv");
  await assertErrors(page, [
    ["NetworkhttpPort", "Browsers do not open pages at this port.", ["6000", "5060", "21"], "80", "8080"],
    ["NetworkhttpPort", "Both ports must not be the same.", "443", "80"],
    ["NetworkMaxRTPPort", "Enter a number above 11780.", ["11780", "2000"], "11800"],
    ["NetworksnmpPort", "Enter a number below 11780 or above 11800.", ["11780", "11790", "11800"], "161", "11801"],
    ["VlanDhcpOption", "Enter option numbers from 1 to 254 separated by commas.", ["0", "255", "132,", "a"], "132", "132,128"],
    ["NetworkRTPTOS", "Enter a whole number from 0 to 63.", ["64", "-1"], "46"],
  ]);
  await page.reload();
  await enter(page, { NetworkhttpPort: "8080", VlanWanSwitch: true, Network802_1XMode: "1", Network802_1XIdentity: "phone7" });
  await enter(page, { VlanWanVid: "20" });
  await save(page);
  const risks = () => page.locator("dialog .findings li").allTextContents();
  assert.deepEqual(await risks(), [
    "After the restart, these pages are found at http://127.0.0.1:8080/ · https://127.0.0.1/.",
    "The phone moves to VLAN 20. Computers outside it may no longer reach it.",
    "If the network refuses the new 802.1X settings, the phone has no network.",
  ]);
  assert.deepEqual(await axe(page), []);
  await screenshot(page, "network-adv-risks");
  await press(page, "Go back");
  await enter(page, { HttpServerSwitch: false, HttpsServerSwitch: false });
  await save(page);
  assert.equal((await risks())[0], "Nobody will be able to open these pages. Only a reset at the phone itself brings them back.");
  await press(page, "Go back");
  await press(page, "Cancel");
  await enter(page, { LLDPPacketInterval: "90" });
  await save(page);
  assert.deepEqual(await risks(), []);
  await press(page, "Go back");
  await phone.assertSaves(page, { LLDPPacketInterval: "90", HttpServerSwitch: "1", VlanWanSwitch: "0" }, "Save only");
});

test("certificates and the VPN's archive are looked at, stored and named without leaving the page", async () => {
  await phone.configure({ Network802_1XMode: "2" });
  const page = await phone.openAs("admin", "network-adv");
  const questions = answerDialogs(page, true, true);
  await enter(page, { LLDPPacketInterval: "77" });
  const upload = async (name, fileName, text, outcome) => {
    await page.setInputFiles(`#${name}-file`, { name: fileName, mimeType: "text/plain", buffer: Buffer.from(text) });
    await page.locator(`button[form=${name}-upload]`).click();
    await page.locator(`#${name}-result`).getByText(outcome).waitFor();
  };
  const certificate = "-----BEGIN CERTIFICATE-----\nMA==\n-----END CERTIFICATE-----\n";
  await upload("ca", "net.pem", "none", "This is no PEM file with a certificate.");
  await upload("ca", "net.pem", certificate, "The certificate is on the phone.");
  await upload("client", "own.pem", certificate, "The key of the certificate is missing in this file.");
  await upload("client", "own.pem", `${certificate}-----BEGIN ENCRYPTED PRIVATE KEY-----`, "The key in this file has a pass phrase");
  await upload("client", "own.pem", `${certificate}-----BEGIN PRIVATE KEY-----`, "The certificate is on the phone.");
  const stored = () => Promise.all(["ca", "client", "vpn"].map((name) => page.textContent(`#${name}-stored`)));
  assert.deepEqual(await stored(), ["net.pem", "own.pem", ""]);

  const folder = join(phone.root, "tmp");
  const archive = (...members) => execFileSync("tar", ["-C", folder, "-cf", "-", ...members]);
  writeFileSync(join(folder, "vpn.cnf"), "client\n");
  symlinkSync("/etc/passwd", join(folder, "link"));
  await upload("vpn", "a.tar", "no archive", "This is no .tar archive.");
  await upload("vpn", "a.tar", archive("vpn.cnf"), "The VPN configuration is on the phone.");
  assert.deepEqual(await stored(), ["net.pem", "own.pem", "vpn.cnf"]);
  await upload("vpn", "a.tar", archive("vpn.cnf", "link"), "The phone refused the archive.");
  await page.waitForFunction(() => document.getElementById("vpn-stored").textContent === "");
  assert.deepEqual(questions, ["Replace the VPN configuration on the phone? It is deleted even if the new one turns out to be broken."]);
  assert.deepEqual(await values(page, "LLDPPacketInterval"), ["77"]);
  assert.deepEqual(await axe(page), []);
});
