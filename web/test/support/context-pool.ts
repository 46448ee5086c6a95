// Browser contexts made one test ahead: while a test runs, the context its successor will most
// likely ask for (the same options) is made with its blank page, so that the next test starts
// on a ready page. A context is never used twice; one asked for with other options is made then.
// Each context belongs to an owner (the test's), known only once it is taken.
import type { Browser, BrowserContext, BrowserContextOptions, Page } from "playwright-core";

export interface PooledContext {
  context: BrowserContext;
  page: Page;
}

// Kept ready per set of options; more sets than this and the oldest is closed.
const KINDS_KEPT = 2;

export class ContextPool<Owner> {
  private readonly ready = new Map<string, Promise<PooledContext>>();
  private readonly owners = new WeakMap<BrowserContext, Owner>();

  constructor(
    private readonly browser: Browser,
    // What every context gets before its page exists (bindings, init scripts); `owner` answers
    // once the context is taken.
    private readonly prepare: (context: BrowserContext, owner: () => Owner) => Promise<void>,
  ) {}

  // A fresh context with one blank page, now the owner's; the next one like it is started at once.
  async take(options: BrowserContextOptions, owner: Owner): Promise<PooledContext> {
    const key = JSON.stringify(options);
    const made = this.ready.get(key);
    this.ready.delete(key);
    const next = this.make(options);
    // Awaited by the test that takes it, if any; a failure before then is that test's.
    next.catch(() => undefined);
    this.ready.set(key, next);
    while (this.ready.size > KINDS_KEPT) {
      const [oldest] = this.ready.keys();
      void this.discard(this.ready.get(oldest)!);
      this.ready.delete(oldest);
    }
    const pooled = await (made ?? this.make(options));
    this.owners.set(pooled.context, owner);
    return pooled;
  }

  async close(): Promise<void> {
    const left = [...this.ready.values()];
    this.ready.clear();
    await Promise.all(left.map((made) => this.discard(made)));
  }

  private async make(options: BrowserContextOptions): Promise<PooledContext> {
    const context = await this.browser.newContext(options);
    try {
      await this.prepare(context, () => this.owners.get(context)!);
      return { context, page: await context.newPage() };
    } catch (error) {
      await context.close().catch(() => undefined);
      throw error;
    }
  }

  private async discard(made: Promise<PooledContext>): Promise<void> {
    const pooled = await made.catch(() => undefined);
    await pooled?.context.close().catch(() => undefined);
  }
}
