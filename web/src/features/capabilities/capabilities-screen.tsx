// "Capacidades": everything the platform can do, searched in the page, with the way to reach each.
import { useQuery } from "@tanstack/react-query";
import { useId, useState } from "react";
import { Link, useNavigate } from "react-router";
import { handOverToChat } from "@/domain/sales/hand-over";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState } from "@/ui/widgets/card";
import { Input } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { capabilityCatalogQuery } from "./capabilities-queries";
import {
  askChatText,
  capabilityReach,
  catalogMeta,
  groupCountText,
  matchingGroups,
  surfaceKind,
  type Capability,
  type CapabilityCatalog,
} from "./capabilities-rules";

const PARAMETER_HINT = "Esta tela abre a partir de uma conta ou de um caso específico, não direto do menu.";

function Reach({ capability }: { capability: Capability }) {
  const navigate = useNavigate();
  const reach = capabilityReach(capability);
  switch (reach.kind) {
    case "screen":
      return (
        <Link to={reach.path} className="text-body text-accent-ink underline">
          Abrir tela →
        </Link>
      );
    case "parameter":
      return (
        <code title={PARAMETER_HINT} className="font-mono text-caption text-muted">
          {reach.route}
        </code>
      );
    case "text":
      return <code className="font-mono text-caption text-muted">{reach.route}</code>;
    case "chat":
      return (
        <Button size="sm" variant="secondary" onClick={() => handOverToChat(askChatText(capability), (path) => void navigate(path))}>
          Pedir no chat
        </Button>
      );
    case "none":
      return null;
  }
}

// Groups without a key and capabilities without a tool name, said once under the catalogue.
const leftOutCount = (catalog: CapabilityCatalog) => catalog.groups.reduce((n, group) => n + group.leftOut, catalog.leftOut);

function CatalogBody({ catalog, search }: { catalog: CapabilityCatalog; search: string }) {
  return (
    <div className="flex flex-col gap-4">
      <CatalogGroups catalog={catalog} search={search} />
      <LeftOutNote count={leftOutCount(catalog)} />
    </div>
  );
}

function CatalogGroups({ catalog, search }: { catalog: CapabilityCatalog; search: string }) {
  const groups = matchingGroups(catalog, search);
  if (groups.length === 0) {
    return (
      <EmptyState
        title="Nenhuma capacidade com esse termo"
        description="A busca cobre nome, descrição e a tela onde a capacidade aparece. Tente uma palavra do problema (estoque, ROAS, promoção) em vez do nome exato."
      />
    );
  }
  return (
    <div className="flex flex-col gap-4">
      {groups.map((match) => (
        <Card key={match.group.key} data-capability-group={match.group.key} aria-labelledby={`grupo-${match.group.key}`}>
          <div className="flex items-baseline justify-between gap-3">
            <h2 id={`grupo-${match.group.key}`} className="text-heading text-ink">
              {match.group.label ?? "—"}
            </h2>
            <span data-group-count="" className="font-mono text-caption text-muted">
              {groupCountText(match)}
            </span>
          </div>
          {match.group.description !== undefined && <p className="mt-1 text-body text-muted">{match.group.description}</p>}
          <ul className="mt-3 divide-y divide-line">
            {match.matches.map((capability) => {
              const kind = capability.surfaceKind === undefined ? null : surfaceKind(capability.surfaceKind);
              return (
                <li key={capability.name} data-capability={capability.name} className="flex flex-wrap items-start justify-between gap-3 py-3">
                  <div className="min-w-0 flex-1">
                    <div className="flex flex-wrap items-center gap-2">
                      <span className="text-body font-medium text-ink">{capability.title ?? "—"}</span>
                      <code className="font-mono text-caption text-muted">{capability.name}</code>
                      {capability.destructive && <StatusBadge tone="negative">Executa no ML</StatusBadge>}
                    </div>
                    {capability.summary !== undefined && <p className="mt-1 text-body text-muted">{capability.summary}</p>}
                  </div>
                  <div className="flex items-center gap-3">
                    {kind !== null && <StatusBadge tone={kind.tone}>{kind.label}</StatusBadge>}
                    <Reach capability={capability} />
                  </div>
                </li>
              );
            })}
          </ul>
        </Card>
      ))}
    </div>
  );
}

export function CapabilitiesScreen() {
  const catalog = useQuery(capabilityCatalogQuery());
  const [search, setSearch] = useState("");
  const searchId = useId();
  return (
    <div className="flex flex-col gap-6" data-screen="capacidades">
      <PageHeader
        title="Capacidades"
        description="Tudo o que o Quorvane sabe fazer, e por onde cada coisa se alcança hoje."
        meta={catalog.data ? catalogMeta(catalog.data) : undefined}
        helpTopic="capacidades"
      />
      <div className="flex max-w-xl flex-col gap-1">
        <label htmlFor={searchId} className="font-mono text-label text-muted uppercase">
          Buscar capacidade
        </label>
        <Input
          id={searchId}
          type="search"
          value={search}
          placeholder="Buscar por nome, descrição ou tela (ex.: ROAS, estoque, /anuncios)"
          onChange={(event) => setSearch(event.target.value)}
        />
      </div>
      {catalog.isPending ? (
        <SkeletonCardStack cards={6} lines={1} />
      ) : (
        <QueryState query={catalog} emptyTitle="Nenhuma capacidade com esse termo">
          {(data) => <CatalogBody catalog={data} search={search} />}
        </QueryState>
      )}
    </div>
  );
}
