// "Ajuda": the built-in articles, chosen from the list or found by keyword; the topic open is the
// one the address's fragment names, so a screen's help link lands on its own article.
import { useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { Markdown } from "@/ui/markdown";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { FIELD_CLASS } from "@/ui/widgets/fields";
import { PageHeader } from "@/ui/widgets/page-header";
import { searchHelpTopics } from "./help-search";
import { HELP_TOPICS, helpTopic } from "./help-topics";

// A fragment that is not valid percent-encoding names no topic, rather than breaking the screen.
function fragmentOf(hash: string): string {
  const raw = hash.replace(/^#/, "");
  try {
    return decodeURIComponent(raw);
  } catch {
    return raw;
  }
}

export function HelpScreen() {
  const { hash } = useLocation();
  const navigate = useNavigate();
  const [query, setQuery] = useState("");
  const currentId = fragmentOf(hash);
  const current = currentId === "" ? undefined : helpTopic(currentId);
  const listed = searchHelpTopics(HELP_TOPICS, query);

  return (
    <div data-screen="ajuda">
      <PageHeader title="Ajuda" description="Como usar cada tela do Quorvane — busque por palavra-chave ou escolha um tópico na lista." />
      <div className="grid gap-6 lg:grid-cols-[280px_minmax(0,1fr)]">
        <div className="flex flex-col gap-3">
          <input
            type="search"
            aria-label="Buscar na ajuda"
            placeholder="Buscar na ajuda…"
            value={query}
            onChange={(event) => setQuery(event.target.value)}
            className={cx(FIELD_CLASS, "h-10 w-full")}
          />
          <nav aria-label="Tópicos de ajuda" data-help-topics="">
            {listed.length === 0 ? (
              <p className="text-body text-muted">Nenhum tópico encontrado para essa busca.</p>
            ) : (
              <ul className="flex flex-col gap-1">
                {listed.map((topic) => {
                  const isCurrent = topic.id === current?.id;
                  return (
                    <li key={topic.id}>
                      <button
                        type="button"
                        data-topic={topic.id}
                        aria-current={isCurrent ? "true" : undefined}
                        onClick={() => navigate({ pathname: "/ajuda", hash: topic.id })}
                        className={cx(
                          "w-full rounded-sm px-3 py-2 text-left text-body focus-visible:outline-2 focus-visible:outline-accent",
                          isCurrent ? "bg-accent/10 font-semibold text-accent-ink" : "text-ink hover:bg-surface-2",
                        )}
                      >
                        {topic.title}
                      </button>
                    </li>
                  );
                })}
              </ul>
            )}
          </nav>
        </div>
        <Card kind="grade" data-help-article={current?.id ?? ""}>
          {current ? (
            <Markdown text={current.content} />
          ) : (
            <p className="text-body text-muted">
              {currentId === "" ? "Escolha um tópico na lista ao lado." : "Não encontramos esse tópico de ajuda. Escolha um tópico na lista ao lado."}
            </p>
          )}
        </Card>
      </div>
    </div>
  );
}
