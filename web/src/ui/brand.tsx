// The logo artwork. Each image comes in a plain version for light backgrounds and a light-coloured
// one for dark backgrounds; the theme class picks which one shows.
import markOnLight from "@/ui/assets/logoicon_notext_nobg.png";
import markOnDark from "@/ui/assets/logoicon_notext_nobg-light.png";
import wordmarkOnLight from "@/ui/assets/logotext_horizontal.png";
import wordmarkOnDark from "@/ui/assets/logotext_horizontal-light.png";

interface LogoProps {
  className?: string;
}

export function BrandMark({ className = "" }: LogoProps) {
  return (
    <>
      <img src={markOnLight} alt="Quorvane" className={`dark:hidden ${className}`} />
      <img src={markOnDark} alt="Quorvane" className={`hidden dark:block ${className}`} />
    </>
  );
}

export function BrandWordmark({ className = "" }: LogoProps) {
  return (
    <>
      <img src={wordmarkOnLight} alt="Quorvane" className={`dark:hidden ${className}`} />
      <img src={wordmarkOnDark} alt="Quorvane" className={`hidden dark:block ${className}`} />
    </>
  );
}
