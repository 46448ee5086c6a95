export { AgentFocusProvider, buildScreenContext, useAgentFocus, useScreenContext, useSetAgentFocus, type ScreenContext } from "./agent-focus";
export { AppShell } from "./app-shell";
export { ShellScreenPlaceholder } from "./screen-placeholder";
export { TitleBar } from "./title-bar";
export { NAV_GROUPS, screenName, type NavGroup, type NavItem } from "./navigation";
