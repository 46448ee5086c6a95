// An export the server builds: the request's failure is the standard toast, a failure to save
// the returned file is told beside the button. Shared by the finance and report screens.
import { useMutation } from "@tanstack/react-query";
import { useState } from "react";
import { saveBase64 } from "@/api/files";
import { toApiError } from "@/api/errors";
import { id, label, object, readAnswer } from "@/api/answer";

// A file without its content is no file: the request fails rather than saving an empty one.
export const ExportAnswer = object({ filename: label(), contentBase64: id() });

export function useFileExport(request: () => Promise<unknown>, fallbackName: string) {
  const [saveProblem, setSaveProblem] = useState<string | null>(null);
  const mutation = useMutation({
    mutationFn: async () => {
      setSaveProblem(null);
      const answer = readAnswer(ExportAnswer, await request());
      try {
        await saveBase64(answer.filename ?? fallbackName, answer.contentBase64);
      } catch (error) {
        setSaveProblem(toApiError(error).message);
      }
    },
  });
  return { run: () => mutation.mutate(), pending: mutation.isPending, saveProblem };
}
