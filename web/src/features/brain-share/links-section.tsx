// "Vínculos entre consultorias": proposing, accepting and revoking the links that let two
// consultancies share folders; managed by the consultancy's owners and admins.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { panelApi } from "@/api/panel";
import { canManage, linkDirection, linkStatus } from "@/domain/labels/brain-share";
import { formatDateTime } from "@/ui/format/dates";
import { MISSING } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import { DataTable, type Column } from "@/ui/table";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { RevokeConfirm } from "@/ui/widgets/revoke-confirm";
import { WriteError } from "@/ui/widgets/write-error";
import { linksQuery, type ShareLink } from "./brain-share-queries";
import { brainShareKeys } from "./keys";
import { canAcceptShareLink, canRevokeShareLink, consultancySlug, shownText, SLUG_INVALID } from "./share-rules";
import { CodeBadge, FieldFormCard } from "./share-widgets";

const REVOKE_QUESTION =
  'Tem certeza? Revogar não pode ser desfeito — este vínculo não poderá ser proposto de novo. A partir de agora nenhuma pasta nova pode ser compartilhada entre as duas consultorias, e nenhum envio novo passa, nem para as pastas que já existem. Mas nada do que já foi enviado fica trancado: quem recebeu continua com acesso ao que já está no servidor, inclusive ao que ainda não baixou. Só o consultor que enviou cada pasta pode revogá-la, em "Pastas compartilhadas".';

// A link changes who may receive: the recipients follow it.
const linkWritten = (queryClient: ReturnType<typeof useQueryClient>) =>
  Promise.all([
    queryClient.invalidateQueries({ queryKey: brainShareKeys.links() }),
    queryClient.invalidateQueries({ queryKey: brainShareKeys.recipients() }),
  ]);

function ProposeCard() {
  const queryClient = useQueryClient();
  const propose = useMutation({
    mutationFn: (slug: string) => panelApi.proposeBrainShareLink({ recipientConsultancySlug: slug }),
    onSuccess: () => linkWritten(queryClient),
    meta: { errorHandledLocally: true },
  });
  return (
    <FieldFormCard
      id="propor-vinculo"
      dataAttribute="data-propose-link"
      title="Propor um vínculo"
      description="Informe o slug da consultoria com quem você quer trocar conhecimento. O vínculo só fica funcional depois que o outro lado aceitar — nenhuma pasta pode ser compartilhada entre as duas consultorias antes disso."
      fieldLabel="Slug da consultoria"
      placeholder="ex.: consultoria-parceira"
      action="Propor vínculo"
      pendingAction="Propondo…"
      check={consultancySlug}
      invalidText={SLUG_INVALID}
      submit={propose}
    />
  );
}

function LinkActions({ link, managing }: { link: ShareLink; managing: boolean }) {
  const queryClient = useQueryClient();
  const [confirming, setConfirming] = useState(false);
  const accept = useMutation({
    mutationFn: async () => {
      await panelApi.acceptBrainShareLink(link.id);
      await linkWritten(queryClient);
    },
    meta: { errorHandledLocally: true },
  });
  if (!managing) return null;
  const name = shownText(link.counterpartyName);
  return (
    <div data-link-actions={link.id}>
      <div className="flex gap-2">
        {canAcceptShareLink(link) && (
          <Button size="sm" disabled={accept.isPending} aria-label={`${accept.isPending ? "Aceitando…" : "Aceitar"} ${name}`} onClick={() => accept.mutate()}>
            {accept.isPending ? "Aceitando…" : "Aceitar"}
          </Button>
        )}
        {canRevokeShareLink(link) && !confirming && (
          <Button size="sm" variant="secondary" aria-label={`Revogar ${name}`} onClick={() => setConfirming(true)}>
            Revogar
          </Button>
        )}
      </div>
      {accept.isError && <WriteError error={accept.error} />}
      {confirming && (
        <RevokeConfirm
          question={REVOKE_QUESTION}
          revoke={async () => {
            await panelApi.revokeBrainShareLink(link.id);
            await linkWritten(queryClient);
          }}
          onDone={() => setConfirming(false)}
        />
      )}
    </div>
  );
}

export function LinksSection({ role }: { role: string | undefined }) {
  const links = useQuery(linksQuery());
  const managing = canManage(role);
  const columns: Column<ShareLink>[] = [
    { key: "name", header: "Consultoria", cell: (l) => shownText(l.counterpartyName) },
    { key: "direction", header: "Vínculo", cell: (l) => (l.direction === undefined ? MISSING : linkDirection(l.direction)) },
    { key: "status", header: "Status", cell: (l) => <CodeBadge code={l.status} labels={linkStatus} /> },
    { key: "created", header: "Criado em", cell: (l) => formatDateTime(l.createdAt) },
    { key: "action", header: "Ação", cell: (l) => <LinkActions link={l} managing={managing} />, cellClassName: "max-w-[28rem]" },
  ];
  return (
    <Card data-section="vinculos" aria-labelledby="vinculos">
      <h2 id="vinculos" className="text-heading text-ink">
        Vínculos entre consultorias
      </h2>
      <p className="mt-1 max-w-[80ch] text-body text-muted">
        Um vínculo precisa existir e estar aceito entre duas consultorias para que uma pasta possa ser compartilhada entre elas. Como todo envio recria a pasta antes de
        subir os arquivos, o vínculo é checado na criação e em cada reenvio — revogá-lo bloqueia qualquer envio novo entre as duas, mas não tranca o que já está no
        servidor. Cada pasta é revogada pelo consultor que a enviou, em "Pastas compartilhadas".
      </p>
      <div className="mt-4 flex flex-col gap-4">
        {managing ? (
          <ProposeCard />
        ) : (
          <p className="text-body text-ink" data-links-refused="">
            Só owner/admin da consultoria podem propor, aceitar ou revogar vínculos cross-tenant. Fale com um administrador da sua consultoria se precisar de um
            vínculo novo.
          </p>
        )}
        <QueryState
          query={links}
          isEmpty={(list) => list.rows.length === 0}
          loadingLabel="Carregando vínculos…"
          emptyTitle="Nenhum vínculo ainda"
          emptyDescription="Proponha um vínculo acima ou aguarde a proposta de outra consultoria aparecer aqui."
        >
          {(list) => (
            <DataTable columns={columns} rows={list.rows} rowKey={(l) => l.id} minWidthClassName="min-w-[760px]" emptyState={{ title: "Nenhum vínculo ainda" }} />
          )}
        </QueryState>
        <LeftOutNote count={links.data?.leftOut ?? 0} />
      </div>
    </Card>
  );
}
