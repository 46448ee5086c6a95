// A password field with a button that shows what was typed, for checking it before sending.
import { useState, type InputHTMLAttributes } from "react";
import { Button } from "./button";
import { cx } from "./class-names";
import { Input } from "./fields";

export function PasswordInput(props: Omit<InputHTMLAttributes<HTMLInputElement>, "type">) {
  const [shown, setShown] = useState(false);
  return (
    <div className="relative">
      <Input {...props} type={shown ? "text" : "password"} className={cx("pr-20", props.className)} />
      <Button
        variant="ghost"
        size="sm"
        className="absolute top-1 right-1"
        aria-label={shown ? "Ocultar senha" : "Mostrar senha"}
        onClick={() => setShown((value) => !value)}
      >
        {shown ? "Ocultar" : "Mostrar"}
      </Button>
    </div>
  );
}
