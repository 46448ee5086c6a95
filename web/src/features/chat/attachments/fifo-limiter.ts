// At most `limit` tasks at once; the others wait and start in the order they asked. A task that
// fails frees its place as one that succeeds does.
export interface Limiter {
  run<T>(task: () => Promise<T>): Promise<T>;
  readonly running: number;
  readonly waiting: number;
}

export function createLimiter(limit: number): Limiter {
  let running = 0;
  const waiters: (() => void)[] = [];

  const acquire = (): Promise<void> => {
    if (running < limit) {
      running++;
      return Promise.resolve();
    }
    // The place is handed over by `release`, so the count never drops below the limit meanwhile.
    return new Promise((resolve) => waiters.push(resolve));
  };

  const release = () => {
    const next = waiters.shift();
    if (next) next();
    else running--;
  };

  return {
    async run(task) {
      await acquire();
      try {
        return await task();
      } finally {
        release();
      }
    },
    get running() {
      return running;
    },
    get waiting() {
      return waiters.length;
    },
  };
}

// Attachment contents (image previews and downloads) for the whole page.
export const attachmentContentLimiter = createLimiter(3);
