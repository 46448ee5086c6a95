import type { ButtonHTMLAttributes } from "react";
import { cx } from "./class-names";

export type ButtonVariant = "primary" | "secondary" | "ghost" | "destructive" | "selected" | "unselected";
export type ButtonSize = "sm" | "md" | "lg";

const VARIANTS: Record<ButtonVariant, string> = {
  primary: "bg-accent text-on-accent hover:bg-accent-strong",
  // No box: a rule under the text, and no height or side padding of its own.
  secondary: "border-b border-line-strong text-ink hover:text-accent-ink",
  ghost: "text-muted hover:bg-surface-2",
  destructive: "bg-negative text-[white]",
  selected: "border border-accent-line bg-accent/10 font-bold text-accent-ink",
  unselected: "border border-line-strong text-muted",
};

const SIZES: Record<ButtonSize, string> = {
  sm: "h-8 px-3 text-caption",
  md: "h-10 px-4 text-body",
  lg: "h-12 px-5 text-body",
};

const SECONDARY_SIZES: Record<ButtonSize, string> = { sm: "text-caption", md: "text-body", lg: "text-body" };

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
}

export function Button({ variant = "primary", size = "md", type = "button", className, ...rest }: ButtonProps) {
  return (
    <button
      type={type}
      data-variant={variant}
      className={cx(
        "inline-flex items-center justify-center gap-2 rounded-sm font-semibold whitespace-nowrap",
        "focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent",
        "disabled:pointer-events-none disabled:opacity-50",
        VARIANTS[variant],
        variant === "secondary" ? SECONDARY_SIZES[size] : SIZES[size],
        className,
      )}
      {...rest}
    />
  );
}
