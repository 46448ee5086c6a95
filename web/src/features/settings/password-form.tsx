// Changing one's own password; the server ends this user's other sessions when it succeeds.
import { useMutation } from "@tanstack/react-query";
import { useState } from "react";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { toast } from "@/core/toasts";
import { Button } from "@/ui/widgets/button";
import { Input } from "@/ui/widgets/fields";
import { brokenPasswordRule } from "./password-rules";

function Field({ label, value, onChange, autoComplete }: { label: string; value: string; onChange: (v: string) => void; autoComplete: string }) {
  return (
    <label className="flex flex-col gap-1">
      <span className="text-caption text-muted">{label}</span>
      <Input type="password" autoComplete={autoComplete} value={value} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}

export function PasswordForm() {
  const [current, setCurrent] = useState("");
  const [next, setNext] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const broken = brokenPasswordRule({ current, next, confirmation });
  const change = useMutation({
    mutationFn: () => panelApi.changeOwnPassword({ currentPassword: current, newPassword: next, confirmPassword: confirmation }),
    onSuccess: () => {
      setCurrent("");
      setNext("");
      setConfirmation("");
      toast.success("Senha alterada.", "As outras sessões deste usuário foram encerradas.");
    },
  });
  const showRule = broken !== null && (next !== "" || confirmation !== "");
  return (
    <form
      className="flex max-w-md flex-col gap-3"
      data-password-form=""
      onSubmit={(event) => {
        event.preventDefault();
        if (broken === null && !change.isPending) change.mutate();
      }}
    >
      <Field label="Senha atual" value={current} onChange={setCurrent} autoComplete="current-password" />
      <Field label="Nova senha" value={next} onChange={setNext} autoComplete="new-password" />
      <Field label="Confirmar nova senha" value={confirmation} onChange={setConfirmation} autoComplete="new-password" />
      {showRule && (
        <p className="text-caption text-muted" data-password-rule="">
          {broken}
        </p>
      )}
      <div>
        <Button type="submit" disabled={broken !== null || change.isPending}>
          {change.isPending ? "Alterando…" : "Alterar senha"}
        </Button>
      </div>
      {change.isError && (
        <p role="alert" className="text-caption text-negative">
          {toApiError(change.error).message}
        </p>
      )}
    </form>
  );
}
