// A small INI text file that keeps what it does not touch.
//
// Lines are kept as read: comments, blank lines, unknown sections and keys, their order, each
// line's own ending (LF or CR LF) and a leading UTF-8 byte-order mark. A line "[name]" starts a
// section; a line "key=value" (not starting with ";" or "#") is a key. Section and key names
// compare ASCII case-insensitively; the first occurrence of a key counts. A value is everything
// after the first "=", without the blanks around it; nothing else is stripped or unquoted (a ";"
// inside a value is part of it). Writing a key replaces only that line's value, or adds the key
// at the end of its section (the section at the end of the file when it is missing).
// Not thread-safe; user-interface thread in practice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TIniSoubor {
 public:
  // Largest file that is read (a settings file is a few kilobytes).
  static constexpr uint64_t MaxVelikost = 16u << 20;

  // Reads `cesta`. A missing file gives an empty INI and true. A file that exists but cannot be
  // read (not a regular file, larger than MaxVelikost, a read error) gives false with the reason
  // in `chyba`, and an empty INI.
  bool Nacti(const std::string& cesta, std::string* chyba = nullptr);
  // Replaces the content by `obsah` parsed as INI text.
  void NastavText(std::string_view obsah);
  // The content as text: byte-identical to what was read when nothing was written.
  std::string Text() const;
  // Writes the content to `cesta` atomically: a temporary file in the same folder, fsync, rename
  // over the target; an existing file keeps its permissions. A symbolic link stays: the file it
  // names is written (beside that file, even when it does not exist yet). On any failure (a link
  // loop, an empty path too) the old file is untouched, the temporary file removed, and false
  // returned with the reason in `chyba`.
  bool Uloz(const std::string& cesta, std::string* chyba = nullptr) const;

  // The value of a key, or none when the section or key is missing.
  std::optional<std::string> Hodnota(std::string_view sekce, std::string_view klic) const;

  // Typed reads: the default when the key is missing or its value does not convert.
  std::string CtiText(std::string_view sekce, std::string_view klic, std::string_view vychozi) const;
  // Whole decimal numbers in the type's range, one leading "+" allowed.
  int32_t CtiInteger(std::string_view sekce, std::string_view klic, int32_t vychozi) const;
  int64_t CtiInt64(std::string_view sekce, std::string_view klic, int64_t vychozi) const;
  // A finite decimal number with "." as decimal point (never the user's locale).
  double CtiFloat(std::string_view sekce, std::string_view klic, double vychozi) const;
  // True exactly when the first character of a non-empty value is "1"; empty gives the default.
  bool CtiBool(std::string_view sekce, std::string_view klic, bool vychozi) const;

  // Typed writes. Line breaks inside a text are written as blanks.
  void ZapisText(std::string_view sekce, std::string_view klic, std::string_view hodnota);
  void ZapisInteger(std::string_view sekce, std::string_view klic, int64_t hodnota);
  // Decimal notation, "." as decimal point, no more digits than needed (2.2, 99.9, 1).
  void ZapisFloat(std::string_view sekce, std::string_view klic, double hodnota);
  void ZapisBool(std::string_view sekce, std::string_view klic, bool hodnota);

 private:
  struct TRadek {
    std::string Text;   // without the line ending
    std::string Konec;  // "\n", "\r\n", or empty for a last line without one
  };
  // Index of the first line of key `klic` in `sekce`, or -1.
  long NajdiKlic(std::string_view sekce, std::string_view klic) const;
  std::string_view KonecRadku() const;

  std::vector<TRadek> radky_;
  bool bom_ = false;
};

// Decimal text of a double with no more digits than needed, "." as decimal point.
std::string FormatujFloat(double hodnota);
