// Page-to-native bridge: command calls, event channels and handles of native resources.
import type { ChannelHandle, QuorvaneBridge } from "./bridge-types";

function bridge(): QuorvaneBridge {
  const found = globalThis.window?.__QUORVANE_BRIDGE__;
  if (!found) throw new Error("A ponte com o Quorvane Desktop não está disponível nesta janela.");
  return found;
}

export function invoke<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T> {
  try {
    return bridge().invoke(cmd, args) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}

// An event channel handed to a command as an argument; its messages arrive in order.
export function createChannel<T = unknown>(onMessage: (value: T) => void): ChannelHandle {
  return bridge().channel((value) => onMessage(value as T));
}

// A native object that lives until it is closed (an update package, for one).
export class Resource {
  readonly rid: number;

  constructor(rid: number) {
    this.rid = rid;
  }

  async close(): Promise<void> {
    await invoke("plugin:resources|close", { rid: this.rid });
  }
}
