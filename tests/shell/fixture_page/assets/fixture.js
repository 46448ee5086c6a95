// The shell's fixture page: calls a program command, granted facility commands and refused ones
// through the injected bridge, and shows each answer. Tests read window.__fixtureResults.
const bridge = window.__QUORVANE_BRIDGE__;

async function settle(name, run) {
  try {
    return { name, ok: true, value: await run() };
  } catch (error) {
    return { name, ok: false, value: error };
  }
}

async function callAll() {
  if (!bridge) return [{ name: "bridge", ok: false, value: "no bridge in this page" }];
  const events = [];
  const channel = bridge.channel((message) => events.push(message));
  const results = await Promise.all([
    settle("program", () => bridge.invoke("companion_status")),
    settle("unknown", () => bridge.invoke("no_such_command", {})),
    settle("version", () => bridge.invoke("plugin:app|version")),
    settle("zoom", () => bridge.invoke("plugin:webview|set_webview_zoom", { value: 1 })),
    settle("refused", () => bridge.invoke("plugin:fs|read_file", { path: "/etc/hostname" })),
    settle("unavailable", () => bridge.invoke("plugin:menu|new", {})),
    settle("writeOutsideDialog", () =>
      bridge.invoke("plugin:fs|write_file", { path: "/tmp/quorvane-fixture", data: "" })),
  ]);
  results.push({ name: "channel", ok: true, value: { id: channel.id, wire: JSON.parse(JSON.stringify(channel)), events } });
  results.push({
    name: "page",
    ok: true,
    value: {
      secureContext: window.isSecureContext,
      subtle: typeof crypto.subtle,
      randomUUID: typeof crypto.randomUUID,
      indexedDB: typeof indexedDB,
      inlineScript: document.documentElement.dataset.inlineScript ?? null,
      shell: window.__QUORVANE_SHELL__ ?? null,
      webkitHandlers: typeof window.webkit,
    },
  });
  return results;
}

window.__fixtureResults = callAll();
window.__fixtureResults.then((results) => {
  const list = document.getElementById("results");
  for (const result of results) {
    const item = document.createElement("li");
    item.className = result.ok ? "ok" : "err";
    item.textContent = `${result.name}: ${JSON.stringify(result.value)}`;
    list.append(item);
  }
});
