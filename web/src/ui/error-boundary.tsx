// A render error below a boundary becomes a card that says what happened and offers a redraw; the
// window stays usable.
import { Component, type ReactNode } from "react";
import { toApiError } from "@/api/errors";
import { FallbackWindowBar } from "./window-bar";

interface Props {
  children: ReactNode;
  // The root boundary draws the window's bar, since the title bar may be what failed.
  windowBar?: boolean;
  // A change (the address, for the screen's boundary) draws the children again: otherwise a screen
  // that fails would hold the card in place after the user went elsewhere.
  resetKey?: unknown;
  // Called before a redraw, for what must be undone for it to succeed (a failed module load).
  onRedraw?: () => void;
  // A section's boundary holds the failure in its own place: the rest of the screen stays drawn.
  section?: boolean;
}

// A section of a screen, held apart from the rest when it fails to draw.
export function SectionBoundary({ children }: { children: ReactNode }) {
  return <ErrorBoundary section>{children}</ErrorBoundary>;
}

interface State {
  error: unknown;
  failed: boolean;
  resetKey: unknown;
}

export class ErrorBoundary extends Component<Props, State> {
  state: State = { error: null, failed: false, resetKey: this.props.resetKey };

  static getDerivedStateFromError(error: unknown): Partial<State> {
    return { error, failed: true };
  }

  static getDerivedStateFromProps(props: Props, state: State): Partial<State> | null {
    if (props.resetKey === state.resetKey) return null;
    return { resetKey: props.resetKey, error: null, failed: false };
  }

  private readonly redraw = () => {
    this.props.onRedraw?.();
    this.setState({ error: null, failed: false });
  };

  render() {
    if (!this.state.failed) return this.props.children;
    if (this.props.section) {
      return (
        <div role="alert" data-render-error="section" className="rounded-md border border-line bg-surface p-4">
          <p className="text-body font-semibold text-ink">Esta parte não pôde ser desenhada</p>
          <p className="mt-1 text-caption text-muted">O restante da tela continua disponível.</p>
          <p className="mt-2 break-words font-mono text-caption text-negative">{toApiError(this.state.error).message}</p>
          <button
            type="button"
            onClick={this.redraw}
            className="mt-3 h-9 rounded-sm border border-line px-3 text-body font-semibold text-ink hover:bg-surface-2 focus-visible:outline-2 outline-accent"
          >
            Tentar desenhar de novo
          </button>
        </div>
      );
    }
    const card = (
      <div className="grid flex-1 place-items-center p-6" data-render-error="">
        <section role="alert" className="w-full max-w-xl rounded-lg border border-line bg-surface p-5 shadow-elevacao-1">
          <h2 className="text-heading text-ink">Esta tela não pôde ser desenhada</h2>
          <p className="mt-2 text-body text-muted">
            O erro é do aplicativo, não dos seus dados: nada foi enviado ao Mercado Livre e nada foi alterado. A janela
            continua sua — dá para fechar, minimizar e mover normalmente pela barra de título.
          </p>
          <p className="mt-3 break-words font-mono text-caption text-negative">{toApiError(this.state.error).message}</p>
          <button
            type="button"
            onClick={this.redraw}
            className="mt-4 h-10 rounded-sm bg-accent px-4 text-body font-semibold text-on-accent hover:bg-accent-strong focus-visible:outline-2 outline-accent"
          >
            Tentar desenhar de novo
          </button>
        </section>
      </div>
    );
    if (!this.props.windowBar) return card;
    return (
      <div className="flex h-full flex-col">
        <FallbackWindowBar />
        {card}
      </div>
    );
  }
}
