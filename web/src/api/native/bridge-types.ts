// The objects the desktop shell injects into its web views, as the bridge contract names them.

export interface ChannelHandle {
  readonly id: number;
}

export interface QuorvaneBridge {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  channel(onMessage: (value: unknown) => void): ChannelHandle;
}

export interface QuorvaneShellInfo {
  readonly windowLabel: string;
  readonly webviewLabel: string;
}

declare global {
  interface Window {
    __QUORVANE_BRIDGE__?: QuorvaneBridge;
    __QUORVANE_SHELL__?: QuorvaneShellInfo;
  }
}
