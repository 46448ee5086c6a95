// The relay between the page's bridge and native code. It runs in the shell's own script world,
// injected only into the top frame of the program's origin, so only that frame's calls reach the
// message handler, which exists in this world alone.
(() => {
  'use strict';
  const handler = window.webkit.messageHandlers.quorvane;
  const CustomEventType = window.CustomEvent;
  const dispatch = EventTarget.prototype.dispatchEvent.bind(window);

  window.addEventListener('quorvane:call', (event) => {
    if (typeof event.detail === 'string') handler.postMessage(event.detail);
  });

  // Native code delivers answers and channel messages, in order, by calling this in this world.
  Object.defineProperty(globalThis, '__quorvaneDeliver', {
    value: (text) => {
      dispatch(new CustomEventType('quorvane:answer', { detail: text }));
    },
  });
})();
