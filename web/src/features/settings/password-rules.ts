// The rules a new password must pass before the form may send it, in the order they are told.

export interface PasswordFields {
  current: string;
  next: string;
  confirmation: string;
}

export const MIN_PASSWORD_LENGTH = 12;

// The first rule the fields break, or null. Passwords are taken as typed: never trimmed.
export function brokenPasswordRule({ current, next, confirmation }: PasswordFields): string | null {
  if (Array.from(next).length < MIN_PASSWORD_LENGTH) return "A senha nova precisa ter pelo menos 12 caracteres.";
  if (next !== confirmation) return "A nova senha e a confirmação não conferem.";
  if (next === current) return "A senha nova precisa ser diferente da senha atual.";
  return null;
}
