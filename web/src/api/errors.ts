// The one failure type of every call the page makes, and the conversion of anything thrown into it.

export const DEFAULT_ERROR_MESSAGE = "Erro desconhecido.";

// The transport's words for an answer it cannot read, and the code the page gives that failure.
export const INVALID_ANSWER_MESSAGE = "A API retornou uma resposta inválida.";
export const INVALID_ANSWER_CODE = "invalid_answer";

export interface ApiErrorFields {
  status?: number;
  code?: string;
  details?: unknown;
}

export class ApiError extends Error {
  status?: number;
  code?: string;
  details?: unknown;

  constructor(message: string, fields: ApiErrorFields = {}) {
    super(message);
    this.name = "ApiError";
    if (fields.status !== undefined) this.status = fields.status;
    if (fields.code !== undefined) this.code = fields.code;
    if ("details" in fields) this.details = fields.details;
  }
}

function isNonBlankText(value: unknown): value is string {
  return typeof value === "string" && value.trim() !== "";
}

export function toApiError(value: unknown): ApiError {
  if (value instanceof ApiError) return value;
  if (typeof value === "string") {
    return new ApiError(isNonBlankText(value) ? value : DEFAULT_ERROR_MESSAGE);
  }
  if (typeof value === "object" && value !== null && !Array.isArray(value)) {
    const record = value as Record<string, unknown>;
    const fields: ApiErrorFields = {};
    if (typeof record.status === "number") fields.status = record.status;
    if (isNonBlankText(record.code)) fields.code = record.code;
    else if (isNonBlankText(record.error)) fields.code = record.error;
    if ("details" in record) fields.details = record.details;
    // A platform error keeps its message: read the property, which may be inherited.
    const message = record.message;
    return new ApiError(isNonBlankText(message) ? message : DEFAULT_ERROR_MESSAGE, fields);
  }
  return new ApiError(DEFAULT_ERROR_MESSAGE);
}
