// "Meus dispositivos": registering this browser as a device (its private key stays here) and the
// user's devices with their revocation.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { readAnswer } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { deviceStatus } from "@/domain/labels/brain-share";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { DataTable, type Column } from "@/ui/table";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { RevokeConfirm } from "@/ui/widgets/revoke-confirm";
import { devicesQuery } from "./brain-share-queries";
import { saveDeviceKey } from "./device-keys";
import { brainShareKeys } from "./keys";
import { CreatedAnswer } from "./share-answers";
import { newDeviceKeyPair } from "./share-crypto";
import { canRevokeDevice, deviceLabel, LABEL_INVALID, shownText, type ShareDevice } from "./share-rules";
import { CodeBadge, FieldFormCard } from "./share-widgets";

const REVOKE_QUESTION =
  "Tem certeza? Revogar não pode ser desfeito facilmente — este dispositivo deixa de receber/enviar conteúdo novo, mas não desfaz o que ele já decifrou e salvou antes da revogação.";

function RegisterCard() {
  const queryClient = useQueryClient();
  const register = useMutation({
    mutationFn: async (label: string) => {
      const pair = await newDeviceKeyPair();
      // Without the server's id the key could not be found again: nothing is stored.
      const device = readAnswer(CreatedAnswer, await panelApi.registerBrainShareDevice({ deviceLabel: label, publicKeyJwk: pair.publicKeyJwk }));
      await saveDeviceKey({ deviceId: device.id, privateKey: pair.privateKey });
    },
    onSuccess: () => queryClient.invalidateQueries({ queryKey: brainShareKeys.devices() }),
    meta: { errorHandledLocally: true },
  });
  return (
    <FieldFormCard
      id="registrar-dispositivo"
      dataAttribute="data-register-device"
      title="Registrar este dispositivo"
      description='Gera um par de chaves neste navegador — a chave privada nunca sai daqui, fica só neste dispositivo. Dê um rótulo pra identificar (ex.: "Notebook do trabalho").'
      fieldLabel="Rótulo do dispositivo"
      placeholder="ex.: Notebook do trabalho"
      action="Registrar este dispositivo"
      pendingAction="Registrando…"
      check={deviceLabel}
      invalidText={LABEL_INVALID}
      submit={register}
    />
  );
}

export function DevicesSection() {
  const queryClient = useQueryClient();
  const devices = useQuery(devicesQuery());
  const [revoking, setRevoking] = useState<ShareDevice | null>(null);
  const columns: Column<ShareDevice>[] = [
    { key: "status", header: "Status", cell: (d) => <CodeBadge code={d.status} labels={deviceStatus} /> },
    { key: "label", header: "Rótulo", cell: (d) => shownText(d.deviceLabel) },
    { key: "fingerprint", header: "Fingerprint", cell: (d) => <span className="font-mono">{shownText(d.fingerprint)}</span> },
    { key: "created", header: "Criado em", cell: (d) => formatDateTime(d.createdAt) },
    { key: "revoked", header: "Revogado em", cell: (d) => formatDateTime(d.revokedAt) },
    {
      key: "action",
      header: "Ação",
      cell: (d) =>
        canRevokeDevice(d) && (
          <Button size="sm" variant="secondary" aria-label={`Revogar ${shownText(d.deviceLabel)}`} onClick={() => setRevoking(d)}>
            Revogar
          </Button>
        ),
    },
  ];
  return (
    <Card data-section="dispositivos" aria-labelledby="meus-dispositivos">
      <h2 id="meus-dispositivos" className="text-heading text-ink">
        Meus dispositivos
      </h2>
      <p className="mt-1 max-w-[80ch] text-body text-muted">
        Cada dispositivo tem seu próprio par de chaves — a privada nunca sai deste navegador/webview. Revogar um dispositivo impede que ele receba ou envie conteúdo
        novo, mas não desfaz o que já foi decifrado nele antes da revogação.
      </p>
      <div className="mt-4 flex flex-col gap-4">
        <RegisterCard />
        <QueryState
          query={devices}
          isEmpty={(list) => list.rows.length === 0}
          loadingLabel="Carregando dispositivos…"
          emptyTitle="Nenhum dispositivo ainda"
          emptyDescription="Registre este dispositivo acima para começar a usar o Brain Share."
        >
          {(list) => (
            <DataTable columns={columns} rows={list.rows} rowKey={(d) => d.id} minWidthClassName="min-w-[760px]" emptyState={{ title: "Nenhum dispositivo ainda" }} />
          )}
        </QueryState>
        <LeftOutNote count={devices.data?.leftOut ?? 0} />
        {revoking && (
          <RevokeConfirm
            key={revoking.id}
            question={REVOKE_QUESTION}
            revoke={async () => {
              await panelApi.revokeBrainShareDevice(revoking.id);
              await queryClient.invalidateQueries({ queryKey: brainShareKeys.devices() });
            }}
            onDone={() => setRevoking(null)}
          />
        )}
      </div>
    </Card>
  );
}
