// "Conectar agente": the two kinds of keys, the installation snippets and a guide per agent. No
// agent approves or executes anything; proposing prepares a change for a person to approve here.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { identityQuery } from "@/core/identity-queries";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { PageHeader } from "@/ui/widgets/page-header";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { canIssueWorkspaceKey, mcpServerAddress, mcpTokenAddress, openApiAddress, SNIPPETS, type SnippetKind } from "./agent-rules";
import { CommandBlock } from "./copy-button";
import { agentGuides, findGuide, type AgentGuide, type GuideId } from "./guides";
import { PersonalIssueCard, PersonalKeysCard, WorkspaceKeysSection } from "./keys-section";

const SERVER = mcpServerAddress();
const GUIDES = agentGuides({ server: SERVER, tokenServer: mcpTokenAddress(), openApi: openApiAddress() });

interface KeyBox {
  title: string;
  rows: [string, string][];
}

const KEY_BOXES: KeyBox[] = [
  {
    title: "Chave pessoal de agente (MCP)",
    rows: [
      ["Para que serve", "Conectar um agente de IA (Claude Code, Claude Desktop, Codex ou outro cliente de MCP) ao Quorvane em seu nome."],
      ["O que ela alcança", "O que você já vê com o seu papel. Com o escopo de propor, o agente prepara operações para você aprovar."],
      ["O que ela não alcança", "Nunca aprova nem executa uma operação; não vê o que o seu papel não vê."],
      ["Quem pode emitir", "Qualquer papel, inclusive somente leitura, emite a própria; ninguém mais a vê nem a revoga."],
      ["Onde", "No agente, pela variável QUORVANE_MCP_TOKEN."],
    ],
  },
  {
    title: "Chave do GPT privado (workspace)",
    rows: [
      ["Para que serve", "Autenticar as GPT Actions de um GPT privado no ChatGPT."],
      ["O que ela alcança", "O workspace INTEIRO: todas as contas da consultoria."],
      ["O que ela não alcança", "Nada além de leitura: não propõe, não aprova, não executa."],
      ["Quem pode emitir", "Só o dono ou um administrador."],
      ["Onde", "No editor do GPT, na autenticação das ações."],
    ],
  },
];

function ComparisonCard() {
  return (
    <Card data-key-comparison="" aria-labelledby="duas-chaves">
      <h2 id="duas-chaves" className="text-heading text-ink">
        Duas chaves diferentes — e não dá para trocar uma pela outra
      </h2>
      <div className="mt-3 grid gap-4 md:grid-cols-2">
        {KEY_BOXES.map((box) => (
          <section key={box.title} className="rounded border border-line p-4">
            <h3 className="text-body font-medium text-ink">{box.title}</h3>
            <dl className="mt-2 space-y-2">
              {box.rows.map(([term, text]) => (
                <div key={term}>
                  <dt className="font-mono text-label text-muted uppercase">{term}</dt>
                  <dd className="text-body text-ink">{text}</dd>
                </div>
              ))}
            </dl>
          </section>
        ))}
      </div>
    </Card>
  );
}

function SnippetsCard() {
  const [kind, setKind] = useState<SnippetKind>("claude-code");
  const snippet = SNIPPETS[kind];
  return (
    <Card data-snippets="" aria-labelledby="instalar-agente">
      <h2 id="instalar-agente" className="text-heading text-ink">
        Instalar em um agente
      </h2>
      <p className="mt-1 text-body text-muted">Os três trechos abaixo usam a variável QUORVANE_MCP_TOKEN, nunca a chave em si.</p>
      <div className="mt-3 flex flex-wrap gap-2" role="group" aria-label="Agente do trecho">
        {(Object.keys(SNIPPETS) as SnippetKind[]).map((k) => (
          <Button key={k} size="sm" variant={k === kind ? "selected" : "unselected"} aria-pressed={k === kind} onClick={() => setKind(k)}>
            {SNIPPETS[k].button}
          </Button>
        ))}
      </div>
      <CommandBlock text={snippet.text(SERVER)} copyLabel={snippet.copyLabel} />
      {snippet.note && <p className="mt-2 text-caption text-muted">{snippet.note}</p>}
      <p className="mt-2 text-body text-ink">{`Endereço do servidor: ${SERVER}`}</p>
    </Card>
  );
}

function GuideBody({ guide }: { guide: AgentGuide }) {
  const unverified = guide.configPaths.some((p) => p.confidence === "nao-verificado");
  return (
    <div className="mt-4 flex flex-col gap-3" data-guide={guide.id}>
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="text-heading text-ink">{guide.name}</h3>
        <StatusBadge tone={guide.surface === "mcp" ? "accent" : "neutral"}>
          {guide.surface === "mcp" ? "MCP · propõe, nunca executa" : "GPT Actions · somente leitura"}
        </StatusBadge>
      </div>
      <p className="text-body text-muted">{guide.summary}</p>
      {guide.blocker && (
        <div role="note" className="rounded border border-line p-3">
          <p className="text-body font-medium text-warning">{guide.blocker.title}</p>
          <p className="text-body text-ink">{guide.blocker.body}</p>
        </div>
      )}
      {guide.configPaths.length > 0 && (
        <section>
          <h4 className="text-body font-medium text-ink">Onde fica a configuração</h4>
          <ul className="mt-1 space-y-1">
            {guide.configPaths.map((p) => (
              <li key={p.system + p.path} className="flex flex-wrap items-center gap-2 text-body">
                <span className="text-muted">{p.system}</span>
                <code className="font-mono text-caption text-ink">{p.path}</code>
                {p.confidence === "verificado" ? (
                  <StatusBadge tone="positive">Conferido no Quorvane</StatusBadge>
                ) : (
                  <StatusBadge tone="warning">Não conferido na sua máquina</StatusBadge>
                )}
              </li>
            ))}
          </ul>
          {unverified && <p className="mt-1 text-caption text-muted">Os caminhos não conferidos vêm da documentação do próprio agente.</p>}
        </section>
      )}
      <ol className="flex flex-col gap-3">
        {guide.steps.map((step, index) => (
          <li key={step.title} className="rounded border border-line p-3">
            <p className="text-body font-medium text-ink">{`${index + 1}. ${step.title}`}</p>
            <p className="text-body text-ink">{step.body}</p>
            {step.command && <CommandBlock text={step.command.text} copyLabel={step.command.copyLabel} />}
            {step.pitfall && (
              <div className="mt-2 text-body">
                <p>
                  <span className="text-muted">O que você vê: </span>
                  {step.pitfall.symptom}
                </p>
                <p>
                  <span className="text-muted">Por que acontece: </span>
                  {step.pitfall.cause}
                </p>
                <p>
                  <span className="text-muted">O que fazer: </span>
                  {step.pitfall.fix}
                </p>
                {step.pitfall.command && <CommandBlock text={step.pitfall.command.text} copyLabel={step.pitfall.command.copyLabel} />}
              </div>
            )}
          </li>
        ))}
      </ol>
      <section className="rounded border border-line p-3">
        <p className="text-body font-medium text-ink">{guide.verification.title}</p>
        <p className="text-body text-ink">{guide.verification.body}</p>
        {guide.verification.command && <CommandBlock text={guide.verification.command.text} copyLabel={guide.verification.command.copyLabel} />}
      </section>
    </div>
  );
}

function GuidesCard() {
  const [chosen, setChosen] = useState<GuideId>(GUIDES[0]!.id);
  const guide = findGuide(GUIDES, chosen);
  return (
    <Card data-guides="" aria-labelledby="guia-instalacao">
      <h2 id="guia-instalacao" className="text-heading text-ink">
        Guia de instalação, por agente
      </h2>
      <p className="mt-1 text-body text-muted">Passo a passo real de cada agente, com o que costuma dar errado em cada etapa. Escolha o seu.</p>
      <div className="mt-3 grid gap-2 sm:grid-cols-2 lg:grid-cols-5" role="group" aria-label="Agente do guia">
        {GUIDES.map((g) => (
          <Button key={g.id} variant={g.id === chosen ? "selected" : "unselected"} aria-pressed={g.id === chosen} onClick={() => setChosen(g.id)} className="h-auto flex-col items-start py-2 text-left">
            <span className="text-body font-medium">{g.name}</span>
            <span className="text-caption">{g.tagline}</span>
          </Button>
        ))}
      </div>
      <GuideBody guide={guide} />
      <p className="mt-4 text-body text-ink">
        Nenhum agente aprova nem executa uma operação — nem a que ele mesmo propôs. Propor é preparar a mudança para você olhar; aprovar continua exigindo um humano na
        tela do Quorvane.
      </p>
    </Card>
  );
}

export function AgentScreen() {
  const identity = useQuery(identityQuery());
  const role = identity.data?.user?.role;
  return (
    <div className="flex flex-col gap-6" data-screen="conectar-agente">
      <PageHeader
        title="Conectar agente"
        description="Emita a chave certa e siga o guia do seu agente — Claude Code, Claude Desktop, Codex, ChatGPT ou outro."
        helpTopic="conectar-agente"
      />
      <ComparisonCard />
      <PersonalIssueCard role={role} />
      <PersonalKeysCard />
      <SnippetsCard />
      <WorkspaceKeysSection allowed={canIssueWorkspaceKey(role)} />
      <GuidesCard />
    </div>
  );
}
