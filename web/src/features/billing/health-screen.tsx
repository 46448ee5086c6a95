// "Saúde da operação": what is degraded across the consultancy now, section by section, and which
// sections have no data source at all (never read as "all is well").
import { useQuery } from "@tanstack/react-query";
import { Link } from "react-router";
import { QueryState } from "@/ui/query-state";
import { Card } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { operationDigestQuery } from "./billing-queries";
import { digestSummary, generatedAtText, sectionBadge, type DigestItem, type DigestSection, type OperationDigest } from "./digest-rules";

function AccountBadge({ item }: { item: DigestItem }) {
  const name = item.accountName ?? "Toda a consultoria";
  if (item.accountId === null) return <StatusBadge tone="neutral">{name}</StatusBadge>;
  return (
    <Link to={`/clientes/${encodeURIComponent(item.accountId)}`} className="underline">
      <StatusBadge tone="accent">{name}</StatusBadge>
    </Link>
  );
}

function SectionCard({ section }: { section: DigestSection }) {
  const badge = sectionBadge(section);
  return (
    <Card data-digest-section={section.key} aria-labelledby={`secao-${section.key}`}>
      <div className="flex items-center justify-between gap-3">
        <h2 id={`secao-${section.key}`} className="text-heading text-ink">
          {section.title}
        </h2>
        <StatusBadge tone={badge.tone}>{badge.label}</StatusBadge>
      </div>
      {section.coverage === "missing" && (
        <p className="mt-2 text-body text-warning">
          Esta seção não foi medida — o que aparece abaixo explica a lacuna, e não deve ser lido como &quot;está tudo bem&quot;.
        </p>
      )}
      {section.items.length === 0 && section.coverage !== "missing" ? (
        <div className="mt-2">
          <p className="text-body text-ink">Nada pendente aqui</p>
          <p className="text-caption text-muted">Medido nesta apuração: nenhuma ocorrência nesta seção.</p>
        </div>
      ) : (
        <ul className="mt-3 divide-y divide-line">
          {section.items.map((item, index) => (
            <li key={index} className="py-2">
              <div className="flex flex-wrap items-center gap-2">
                <AccountBadge item={item} />
                <span className="text-body text-ink">{item.message}</span>
              </div>
              <p className="mt-1 text-caption text-muted">{item.action}</p>
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}

function DigestBody({ digest }: { digest: OperationDigest }) {
  const summary = digestSummary(digest);
  return (
    <div className="flex flex-col gap-4">
      <Card data-digest-summary="">
        <h2 className="text-heading text-ink">{summary.title}</h2>
        <p className="mt-1 text-body text-muted">{summary.text}</p>
      </Card>
      {digest.sections.map((section) => (
        <SectionCard key={section.key} section={section} />
      ))}
      <LeftOutNote count={digest.leftOut} />
    </div>
  );
}

export function HealthScreen() {
  const digest = useQuery(operationDigestQuery());
  return (
    <div className="flex flex-col gap-6" data-screen="saude-operacao">
      <PageHeader
        title="Saúde da operação"
        description="O que está degradado na consultoria inteira agora — recalculado a cada abertura, nunca um retrato semanal parado."
        meta={digest.data ? `Janela ${digest.data.periodFrom} a ${digest.data.periodTo} · apurado em ${generatedAtText(digest.data.generatedAt)}` : undefined}
        helpTopic="saude-operacao"
      />
      {digest.isPending ? (
        <SkeletonCardStack cards={4} lines={1} />
      ) : (
        // A digest without sections is still a reading: its summary says so.
        <QueryState query={digest} isEmpty={() => false} emptyTitle="Nenhuma pendência operacional nas seções com cobertura">
          {(data) => <DigestBody digest={data} />}
        </QueryState>
      )}
    </div>
  );
}
