// The page's bridge to the program, run in the page's own world before any of its scripts.
// Calls travel as JSON text in window events to the relay in the shell's script world, the only
// world that can reach native code; answers and channel messages come back the same way.
(() => {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__QUORVANE_BRIDGE__')) return;

  const CALL_EVENT = 'quorvane:call';
  const ANSWER_EVENT = 'quorvane:answer';
  // Taken now, so that page code that replaces them later cannot break the bridge.
  const dispatch = EventTarget.prototype.dispatchEvent.bind(window);
  const CustomEventType = window.CustomEvent;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const PromiseType = Promise;
  const MapType = Map;
  const freeze = Object.freeze;
  const defineProperty = Object.defineProperty;
  const later = window.setTimeout.bind(window);

  const pending = new MapType();
  const channels = new MapType();
  let nextCall = 1;
  let nextChannel = 1;

  window.addEventListener(ANSWER_EVENT, (event) => {
    if (typeof event.detail !== 'string') return;
    let message;
    try {
      message = parse(event.detail);
    } catch {
      return;
    }
    if (message === null || typeof message !== 'object') return;
    if (typeof message.channel === 'number') {
      const onMessage = channels.get(message.channel);
      if (!onMessage) return;
      try {
        onMessage(message.message);
      } catch (error) {
        // A failing listener must not stop the messages behind it.
        later(() => {
          throw error;
        });
      }
      return;
    }
    const call = pending.get(message.id);
    if (!call) return;
    pending.delete(message.id);
    if (message.ok) call.resolve(message.value);
    else call.reject(message.value);
  });

  function invoke(cmd, args) {
    return new PromiseType((resolve, reject) => {
      const id = nextCall++;
      let text;
      try {
        text = stringify({ id, cmd: String(cmd), args: args === undefined ? {} : args });
      } catch (error) {
        reject(String(error));
        return;
      }
      pending.set(id, { resolve, reject });
      dispatch(new CustomEventType(CALL_EVENT, { detail: text }));
    });
  }

  function channel(onMessage) {
    const id = nextChannel++;
    channels.set(id, typeof onMessage === 'function' ? onMessage : () => {});
    return freeze({
      id,
      toJSON() {
        return { __channel: id };
      },
    });
  }

  defineProperty(window, '__QUORVANE_BRIDGE__', {
    value: freeze({ invoke, channel }),
    enumerable: false,
    writable: false,
    configurable: false,
  });
  defineProperty(window, '__QUORVANE_SHELL__', {
    value: freeze({ windowLabel: 'main', webviewLabel: 'main' }),
    enumerable: false,
    writable: false,
    configurable: false,
  });
})();
