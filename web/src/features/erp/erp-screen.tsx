// "ERP (Bling)": where the client's ERP stock disagrees with what is listed, and the account's Bling
// connection. Read only towards both systems.
import { useMutation, useQuery } from "@tanstack/react-query";
import { useMemo, useState, type ReactNode } from "react";
import { Link } from "react-router";
import { id, object, reads } from "@/api/answer";
import { openExternalUrl } from "@/api/external";
import { panelApi } from "@/api/panel";
import { identityQuery, isOwnerOrAdmin } from "@/core/identity-queries";
import { AccountGate } from "@/domain/accounts/account-gate";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { DataTable, type Column } from "@/ui/table/data-table";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { erpConnectionsQuery, erpDivergencesQuery } from "./erp-queries";
import {
  connectionMode,
  connectionStatus,
  DIVERGENCE_TYPE,
  differenceText,
  divergenceCounters,
  divergencesExportName,
  erpValueText,
  SEVERITY,
  type Divergence,
  type ErpConnections,
} from "./erp-rules";
import { labelOf } from "@/domain/labels/tone";

const DESCRIPTION = "Onde o estoque do ERP discorda do que está anunciado no Mercado Livre. Leitura pura: nada aqui escreve no Bling nem na MELI.";

const Header = ({ accountSelector }: { accountSelector?: ReactNode }) => (
  <PageHeader title="ERP (Bling)" description={DESCRIPTION} accountSelector={accountSelector} helpTopic="erp" />
);

// Without its address there is nothing to open: that answer is the request's failure.
const AuthorizationShape = object({ url: id() });

function ConnectButton({ accountId, hasConnection }: { accountId: string; hasConnection: boolean }) {
  const [url, setUrl] = useState<string | null>(null);
  const authorize = useMutation({
    mutationFn: () => panelApi.erpBlingAuthorizationUrl(accountId).then(reads(AuthorizationShape)),
    onSuccess: ({ url: link }) => {
      setUrl(link);
      // The address is also shown, so a refused or failed opening leaves nothing to do.
      openExternalUrl(link).catch(() => undefined);
    },
  });
  return (
    <div className="mt-3 space-y-2">
      <div className="flex flex-wrap items-center gap-3">
        <Button disabled={authorize.isPending} onClick={() => authorize.mutate()}>
          {authorize.isPending ? "Gerando link…" : hasConnection ? "Reautorizar Bling" : "Conectar Bling"}
        </Button>
        <span className="text-caption text-muted">O link de autorização vale 10 minutos.</span>
      </div>
      {url && (
        <p className="text-body text-ink" data-authorization-url="">
          Se o navegador não abrir sozinho, use este endereço: <span className="font-mono break-all select-all">{url}</span>
        </p>
      )}
    </div>
  );
}

function ConnectionCard({ accountId, canConnect }: { accountId: string; canConnect: boolean }) {
  const connections = useQuery(erpConnectionsQuery(accountId));
  return (
    <Card kind="grade" data-erp-connection="">
      <h2 className="text-heading text-ink">Conexão com o ERP</h2>
      <QueryState query={connections} loadingLabel="Carregando a conexão…" emptyTitle="Conexão não lida" isEmpty={() => false}>
        {(data: ErpConnections) =>
          !data.available ? (
            <p className="mt-2 text-body text-ink">
              O conector do Bling não está configurado nesta instalação do Quorvane — isso é diferente de não ter criado nenhuma conexão.
            </p>
          ) : (
            <>
              {data.connections.length === 0 ? (
                <div className="mt-2 space-y-1">
                  <p className="text-body text-ink">
                    Nenhuma conexão Bling para esta conta. Sem conexão não há cache de produtos do ERP, e portanto nenhuma divergência pode ser calculada — a
                    lista abaixo ficaria vazia por falta de fonte, não por estar tudo certo.
                  </p>
                  {!canConnect && <p className="text-caption text-muted">Conectar o ERP é restrito a proprietário/administrador — o servidor recusa os demais papéis.</p>}
                </div>
              ) : (
                <ul className="mt-2 space-y-3">
                  {data.connections.map((c) => {
                    const status = connectionStatus(c.status);
                    return (
                      <li key={c.id} data-connection={c.id} className="space-y-1">
                        <div className="flex flex-wrap items-center gap-2">
                          <span className="text-body font-semibold text-ink">{c.displayName ?? c.provider}</span>
                          <StatusBadge>{connectionMode(c.mode)}</StatusBadge>
                          <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
                        </div>
                        <p className="font-mono text-caption text-muted">{`Última sincronização: ${formatDateTime(c.lastSyncAt)}`}</p>
                        {c.lastError && <p className="text-caption text-negative">{`Último erro: ${c.lastError}`}</p>}
                      </li>
                    );
                  })}
                </ul>
              )}
              <LeftOutNote count={data.leftOut} />
              {canConnect && <ConnectButton accountId={accountId} hasConnection={data.connections.length > 0} />}
            </>
          )
        }
      </QueryState>
    </Card>
  );
}

function Counter({ label, value, hint }: { label: string; value: number; hint: string }) {
  return (
    <div className="rounded-md border border-line p-3" data-counter={label}>
      <p className="text-caption text-muted">{label}</p>
      <p className="font-mono text-numeric-lg text-ink tabular-nums">{value}</p>
      <p className="text-caption text-muted">{hint}</p>
    </div>
  );
}

const COLUMNS: Column<Divergence>[] = [
  { key: "sku", header: "SKU", cell: (d) => <span className="font-mono">{d.sellerSku ?? "SKU não informado"}</span>, exportValue: (d) => d.sellerSku ?? "" },
  {
    key: "item",
    header: "Anúncio (MLB)",
    cell: (d) =>
      d.itemId ? (
        <Link className="font-mono text-accent-ink underline" to={{ pathname: "/anuncios", search: `?${new URLSearchParams({ itemId: d.itemId }).toString()}` }}>
          {d.itemId}
        </Link>
      ) : (
        <span className="text-muted italic">sem anúncio identificado</span>
      ),
    exportValue: (d) => d.itemId ?? "",
  },
  {
    key: "type",
    header: "Tipo",
    cell: (d) => (
      <div className="space-y-1">
        <StatusBadge>{DIVERGENCE_TYPE[d.type]?.label ?? d.type}</StatusBadge>
        {DIVERGENCE_TYPE[d.type] && <p className="text-caption text-muted">{DIVERGENCE_TYPE[d.type].explanation}</p>}
      </div>
    ),
    exportValue: (d) => DIVERGENCE_TYPE[d.type]?.label ?? d.type,
  },
  {
    key: "severity",
    header: "Severidade",
    cell: (d) => <StatusBadge tone={labelOf(SEVERITY, d.severity).tone}>{labelOf(SEVERITY, d.severity).label}</StatusBadge>,
    exportValue: (d) => labelOf(SEVERITY, d.severity).label,
  },
  { key: "listed", header: "Anunciado", align: "right", cell: (d) => <span className="font-mono">{d.listed ?? "não medido"}</span>, exportValue: (d) => d.listed ?? "" },
  { key: "erp", header: "ERP", align: "right", cell: (d) => <span className="font-mono">{erpValueText(d)}</span>, exportValue: (d) => d.erp ?? "" },
  { key: "difference", header: "Diferença", align: "right", cell: (d) => <span className="font-mono" data-difference="">{differenceText(d)}</span>, exportValue: (d) => differenceText(d) },
  {
    key: "detected",
    header: "Detectada em",
    cell: (d) => <span className="font-mono text-caption">{`Detectada em ${formatDateTime(d.detectedAt)}`}</span>,
    exportValue: (d) => formatDateTime(d.detectedAt),
  },
];

const TYPE_ALL = "";

function Divergences({ accountId }: { accountId: string }) {
  const [status, setStatus] = useState("open");
  const [type, setType] = useState(TYPE_ALL);
  const divergences = useQuery(erpDivergencesQuery(accountId, status));
  const rows = useMemo(() => (divergences.data?.rows ?? []).filter((d) => type === TYPE_ALL || d.type === type), [divergences.data, type]);
  const counters = divergenceCounters(rows);
  return (
    <section aria-label="Divergências" className="flex flex-col gap-4">
      <div className="flex flex-wrap gap-3">
        <label className="flex items-center gap-2 text-caption text-muted">
          Situação
          <Select value={status} onChange={(e) => setStatus(e.target.value)}>
            <option value="open">Em aberto</option>
            <option value="resolved">Resolvidas</option>
          </Select>
        </label>
        <label className="flex items-center gap-2 text-caption text-muted">
          Tipo
          <Select value={type} onChange={(e) => setType(e.target.value)}>
            <option value={TYPE_ALL}>Todos</option>
            <option value="stock">{DIVERGENCE_TYPE.stock.label}</option>
            <option value="missing_erp">{DIVERGENCE_TYPE.missing_erp.label}</option>
          </Select>
        </label>
      </div>
      <QueryState query={divergences} loadingLabel="Carregando divergências…" emptyTitle="" isEmpty={() => false}>
        {() => (
          <>
            <div className="grid gap-3 md:grid-cols-4" data-counters="">
              <Counter label="Divergências" value={counters.total} hint="na situação e no tipo selecionados" />
              <Counter label="Anúncio acima do ERP" value={counters.listedAbove} hint="oferta maior que o estoque do ERP — risco de vender sem ter" />
              <Counter label="ERP acima do anúncio" value={counters.erpAbove} hint="sobra parada que o anúncio não está oferecendo" />
              <Counter label="Sem cadastro no ERP" value={counters.missing} hint="SKU do anúncio que o cache do Bling não conhece" />
            </div>
            {counters.missing > 0 && (
              <p role="note" className="rounded-md border border-warning p-3 text-body text-ink">
                SKU "sem cadastro no ERP" também aparece quando a sincronização parou no teto de produtos e não leu o catálogo inteiro — confira a última
                sincronização da conexão antes de tratar como cadastro faltando.
              </p>
            )}
            <DataTable
              columns={COLUMNS}
              rows={rows}
              rowKey={(d) => d.id}
              exportFilename={divergencesExportName(accountId, status, type === TYPE_ALL ? null : type)}
              emptyState={{
                title: status === "open" ? "Nenhuma divergência em aberto" : "Nenhuma divergência nesta situação",
                description:
                  "Uma divergência só cobre o que foi comparado: um catálogo lido pela metade também dá uma lista curta, sem que nada esteja em ordem.",
              }}
            />
            <LeftOutNote count={divergences.data?.leftOut ?? 0} />
          </>
        )}
      </QueryState>
    </section>
  );
}

export function ErpScreen() {
  const identity = useQuery(identityQuery());
  return (
    <AccountGate
      screen="erp"
      skeleton={<SkeletonTable rows={5} columns={6} />}
      header={<Header />}
      noAccount={{
        title: "Nenhuma conta conectada",
        description: "A divergência compara o catálogo do ERP com os anúncios de uma conta MELI — conecte uma conta primeiro.",
      }}
    >
      {(account, accountSelector) => (
        <>
          <Header accountSelector={accountSelector} />
          <ConnectionCard key={`c-${account.id}`} accountId={account.id} canConnect={isOwnerOrAdmin(identity.data)} />
          <Divergences key={`d-${account.id}`} accountId={account.id} />
        </>
      )}
    </AccountGate>
  );
}
