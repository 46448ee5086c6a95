// "Pastas compartilhadas": both directions, named by counterparty and date only, as the server
// never learns a folder's name; the sender may revoke an active one.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { panelApi } from "@/api/panel";
import { folderDirectionSentence, folderStatus } from "@/domain/labels/brain-share";
import { formatDateTime } from "@/ui/format/dates";
import { MISSING } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import { DataTable, type Column } from "@/ui/table";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { RevokeConfirm } from "@/ui/widgets/revoke-confirm";
import { foldersQuery, type SharedFolder } from "./brain-share-queries";
import { brainShareKeys } from "./keys";
import { canRevokeSharedFolder, shownText } from "./share-rules";
import { CodeBadge } from "./share-widgets";

const revokeQuestion = (name: string) =>
  `Tem certeza? A partir de agora, nenhuma atualização nova desta pasta será enviada para ${name}. Mas tudo que ${name} já baixou continua com ela — o Quorvane não tem como apagar essas cópias. E o que já está gravado no servidor deste compartilhamento continua existindo para quem já tinha acesso.`;

// Which way a folder went decides the sentence: without it there is none to say.
const shareSentence = (f: SharedFolder) => (f.direction === undefined ? MISSING : folderDirectionSentence(f.direction, shownText(f.counterpartyName)));

export function FoldersSection() {
  const queryClient = useQueryClient();
  const folders = useQuery(foldersQuery());
  const [revoking, setRevoking] = useState<SharedFolder | null>(null);
  const columns: Column<SharedFolder>[] = [
    { key: "share", header: "Compartilhamento", cell: shareSentence },
    { key: "status", header: "Status", cell: (f) => <CodeBadge code={f.status} labels={folderStatus} /> },
    { key: "created", header: "Criado em", cell: (f) => formatDateTime(f.createdAt) },
    { key: "revoked", header: "Revogado em", cell: (f) => formatDateTime(f.revokedAt) },
    {
      key: "action",
      header: "Ação",
      cell: (f) =>
        canRevokeSharedFolder(f) && (
          <Button size="sm" variant="secondary" aria-label={`Revogar ${shareSentence(f)}`} onClick={() => setRevoking(f)}>
            Revogar
          </Button>
        ),
    },
  ];
  return (
    <Card data-section="pastas" aria-labelledby="pastas-compartilhadas">
      <h2 id="pastas-compartilhadas" className="text-heading text-ink">
        Pastas compartilhadas
      </h2>
      <p className="mt-1 max-w-[80ch] text-body text-muted">
        Só quem enviou pode revogar uma pasta, e revogar não é retroativo: bloqueia envios novos daquela pasta, mas não desfaz o que a contraparte já baixou nem apaga o
        que já está gravado no servidor.
      </p>
      <p className="mt-1 max-w-[80ch] text-body text-muted">
        O nome da pasta não aparece aqui — o servidor nunca soube o caminho em claro, só um hash opaco por desenho; identifique cada linha pela contraparte e pela data.
      </p>
      <div className="mt-4 flex flex-col gap-4">
        <QueryState
          query={folders}
          isEmpty={(list) => list.rows.length === 0}
          loadingLabel="Carregando pastas compartilhadas…"
          emptyTitle="Nenhuma pasta compartilhada ainda"
          emptyDescription="Pastas que você enviar ou receber aparecem aqui, nas duas direções."
        >
          {(list) => (
            <DataTable columns={columns} rows={list.rows} rowKey={(f) => f.id} minWidthClassName="min-w-[760px]" emptyState={{ title: "Nenhuma pasta compartilhada ainda" }} />
          )}
        </QueryState>
        <LeftOutNote count={folders.data?.leftOut ?? 0} />
        {revoking && (
          <RevokeConfirm
            key={revoking.id}
            question={revokeQuestion(shownText(revoking.counterpartyName))}
            revoke={async () => {
              await panelApi.revokeBrainShareFolder(revoking.id);
              await queryClient.invalidateQueries({ queryKey: brainShareKeys.folders() });
            }}
            onDone={() => setRevoking(null)}
          />
        )}
      </div>
    </Card>
  );
}
