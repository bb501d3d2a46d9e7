#include "console/terminal/key_decoder.h"

#include <algorithm>

#include "console/pc/cp437.h"
#include "console/pc/key_codes.h"

namespace {

constexpr char EscByte = 0x1B;

// One decoding step at the start of the pending bytes: how many bytes
// make the next key, and the key.  Length 0: wait for more bytes.
struct Step {
  size_t Length = 0;
  std::string Key;
  // The bytes begin a control sequence too long to be a key.
  KeyDecoder::Overlong StartsOverlong = KeyDecoder::Overlong::None;
};

const Step NeedMore{};

bool HasAlt(int modifier) { return ((modifier - 1) & 10) != 0; }
bool HasCtrl(int modifier) { return ((modifier - 1) & 4) != 0; }
bool HasShift(int modifier) { return ((modifier - 1) & 1) != 0; }
int CombineModifiers(int a, int b) { return ((a - 1) | (b - 1)) + 1; }

// What a byte is to the control sequence it follows: still inside it,
// its final byte, or a byte that cannot belong to it and so ends it
// early without being part of it (a broken sequence never eats the key
// after it).
enum class ByteRole { Inside, Final, Outside };

// In an ESC [ sequence, after its first byte.  rxvt ends shifted keys
// with "$", which is otherwise an intermediate byte.
ByteRole CsiByteRole(unsigned char c) {
  if ((c >= 0x40 && c <= 0x7E) || c == '$') return ByteRole::Final;
  if (c < 0x20 || c > 0x7E) return ByteRole::Outside;
  return ByteRole::Inside;
}

// In an ESC O sequence: optional modifier digits, then one byte.
ByteRole Ss3ByteRole(unsigned char c) {
  if ((c >= '0' && c <= '9') || c == ';') return ByteRole::Inside;
  if (c >= 0x40 && c <= 0x7E) return ByteRole::Final;
  return ByteRole::Outside;
}

ByteRole RoleIn(KeyDecoder::Overlong kind, unsigned char c) {
  return kind == KeyDecoder::Overlong::Ss3 ? Ss3ByteRole(c) : CsiByteRole(c);
}

// Length of the CSI sequence at the start of bytes ("ESC [" ...), up to
// and including its final byte; 0 while it is unfinished.
size_t ControlSequenceLength(std::string_view bytes) {
  // The Linux console's F1-F5: ESC [ [ and one letter.
  if (bytes.size() > 2 && bytes[2] == '[') return bytes.size() > 3 ? 4 : 0;
  for (size_t i = 2; i < bytes.size(); ++i) {
    unsigned char c = bytes[i];
    // "$" right after ESC [ is an intermediate byte, not rxvt's end.
    ByteRole role = i == 2 && c == '$' ? ByteRole::Inside : CsiByteRole(c);
    if (role == ByteRole::Final) return i + 1;
    if (role == ByteRole::Outside) return i;
  }
  return 0;
}

// The same for SS3 ("ESC O", optional modifier digits, one byte).
size_t Ss3Length(std::string_view bytes) {
  for (size_t i = 2; i < bytes.size(); ++i) {
    ByteRole role = Ss3ByteRole(bytes[i]);
    if (role == ByteRole::Final) return i + 1;
    if (role == ByteRole::Outside) return i;
  }
  return 0;
}

// The same for an operating system command ("ESC ]" up to BEL or
// ESC \\): what a terminal answers to a query, never a key.  0 while it
// is unfinished; npos when a byte shows it is none.
size_t OscStringLength(std::string_view bytes) {
  for (size_t i = 2; i < bytes.size(); ++i) {
    unsigned char c = bytes[i];
    if (c == '\a') return i + 1;
    if (c == EscByte) {
      if (i + 1 == bytes.size()) return 0;
      return bytes[i + 1] == '\\' ? i + 2 : std::string_view::npos;
    }
    if (c < 0x20 || c == 0x7F) return std::string_view::npos;
  }
  return 0;
}

// Parameters of a CSI sequence, e.g. "27;5;13" of ESC [ 27;5;13 ~.
std::vector<int> SequenceParameters(std::string_view body) {
  std::vector<int> numbers{0};
  for (char c : body) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 0x10FFFF + 1);
    } else {
      return {};
    }
  }
  return numbers;
}

std::string Cp437Character(char32_t codePoint) {
  int code = UnicodeToCp437(codePoint);
  // Codes below 32 and 127 would act as control keys.
  if (code < 32 || code == 127 || code > 255) return {};
  return std::string(1, static_cast<char>(code));
}

// A character key with modifiers, as xterm's modifyOtherKeys
// (ESC [ 27 ; m ; c ~) and the CSI u form (ESC [ c ; m u) send it.
std::string ModifiedCharacterKey(int code, int modifier) {
  bool alt = HasAlt(modifier), ctrl = HasCtrl(modifier);
  switch (code) {
    case 13:
      return alt ? ExtendedKey(28) : ctrl ? "\n" : Keys::Enter;
    case 9:
      return alt                  ? ExtendedKey(165)
             : ctrl               ? ExtendedKey(148)
             : HasShift(modifier) ? Keys::ShiftTab
                                  : Keys::Tab;
    case 27:
      return alt ? ExtendedKey(1) : Keys::Esc;
    case 8:
    case 127:
      return alt    ? ExtendedKey(14)
             : ctrl ? Keys::CtrlBackspace
                    : Keys::Backspace;
  }
  if (code < 128) {
    char c = static_cast<char>(code);
    if (c >= 'a' && c <= 'z' && HasShift(modifier)) c = c - 'a' + 'A';
    if (alt) {
      std::string key = AltKeyText(static_cast<unsigned char>(c));
      if (!key.empty()) return key;
    }
    if (ctrl && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '[' ||
                 c == '\\' || c == ']')) {
      return std::string(1, static_cast<char>(c & 31));
    }
    if (ctrl && (c == '@' || c == '2' || c == ' ')) return ExtendedKey(3);
    if (code < 32 || code == 127) return {};
    return std::string(1, c);
  }
  return Cp437Character(static_cast<char32_t>(code));
}

// A complete escape sequence that is not in the table: the forms that
// carry a character code, else nothing (swallowed).
std::string GenericSequenceKey(std::string_view sequence) {
  if (sequence.size() < 4 || sequence[1] != '[') return {};
  char final = sequence.back();
  std::vector<int> numbers =
      SequenceParameters(sequence.substr(2, sequence.size() - 3));
  if (final == '~' && numbers.size() == 3 && numbers[0] == 27) {
    return ModifiedCharacterKey(numbers[2], numbers[1]);
  }
  if (final == 'u' && !numbers.empty() && numbers.size() <= 2) {
    return ModifiedCharacterKey(numbers[0],
                                numbers.size() == 2 ? numbers[1] : 1);
  }
  return {};
}

// One character that is not the start of an escape sequence.
Step DecodeCharacter(const KeyDecoder& decoder, std::string_view bytes,
                     bool final) {
  unsigned char b = bytes[0];
  if (b == '\r') return {1, Keys::Enter};
  if (b == '\n') return {1, decoder.AfterCr ? "" : Keys::Enter};
  // Terminals disagree on the byte of Backspace and users set their
  // own erase character; Ctrl+H is Backspace on the PC anyway.
  if (b == 0x08 || b == 0x7F ||
      (decoder.EraseByte != 0 &&
       b == static_cast<unsigned char>(decoder.EraseByte))) {
    return {1, Keys::Backspace};
  }
  // Ctrl+Space and Ctrl+2 send NUL; the PC reports them as 0, 3.
  if (b == 0) return {1, ExtendedKey(3)};
  if (b >= 0x80 && !decoder.Utf8 && decoder.EightBitSet.EightBit)
    return {1, Cp437Character(decoder.EightBitSet.HighCharacters[b - 0x80])};
  if (b < 0x80 || !decoder.Utf8)
    return {1, std::string(1, static_cast<char>(b))};
  Utf8Char character = DecodeUtf8(bytes);
  if (character.Length == 0) return final ? Step{bytes.size(), {}} : NeedMore;
  // Malformed bytes come as U+FFFD, which has no code page 437 form.
  return {static_cast<size_t>(character.Length),
          Cp437Character(character.Code)};
}

// The longest table sequence at the start of bytes, and whether a longer
// one could still follow.
struct TableMatch {
  size_t Length = 0;
  const std::string* Key = nullptr;
  bool MayGrow = false;
};

TableMatch LookUpSequence(const KeyDecoder& decoder, std::string_view bytes) {
  TableMatch match;
  auto next = decoder.Sequences.upper_bound(bytes);
  match.MayGrow =
      next != decoder.Sequences.end() && next->first.starts_with(bytes);
  for (size_t length = bytes.size(); length >= 2; --length) {
    auto found = decoder.Sequences.find(bytes.substr(0, length));
    if (found != decoder.Sequences.end()) {
      match.Length = length;
      match.Key = &found->second;
      break;
    }
  }
  return match;
}

// Bytes starting with ESC.
Step DecodeEscape(const KeyDecoder& decoder, std::string_view bytes,
                  bool final) {
  if (bytes.size() == 1) return final ? Step{1, Keys::Esc} : NeedMore;
  // A terminal's answer that came after the start-up wait for it.
  if (bytes[1] == ']' && !decoder.Piped) {
    size_t length = OscStringLength(bytes.substr(0, MaxSequenceLength));
    if (length != 0 && length != std::string_view::npos) return {length, {}};
    if (length == 0 && !final && bytes.size() < MaxSequenceLength)
      return NeedMore;
  }
  bool sequenceStart = bytes[1] == '[' || bytes[1] == 'O';
  // Nothing a terminal sends for a key is longer than this, so nothing
  // beyond it needs looking at: decoding stays linear however long the
  // pending bytes are.
  if (sequenceStart) bytes = bytes.substr(0, MaxSequenceLength + 1);
  // A pipe has no timing to tell Alt+key from Esc and a key, so there
  // ESC is Esc unless one of the two sequence introducers follows.
  if (decoder.Piped && !sequenceStart) return {1, Keys::Esc};
  TableMatch match = LookUpSequence(decoder, bytes);
  if (match.MayGrow && !final) return NeedMore;
  if (match.Key) return {match.Length, *match.Key};
  if (bytes[1] == EscByte) return {1, Keys::Esc};
  if (sequenceStart) {
    bool csi = bytes[1] == '[';
    size_t length = csi ? ControlSequenceLength(bytes) : Ss3Length(bytes);
    if (length != 0)
      return {length, GenericSequenceKey(bytes.substr(0, length))};
    if (bytes.size() > MaxSequenceLength) {
      return {MaxSequenceLength,
              {},
              csi ? KeyDecoder::Overlong::Csi : KeyDecoder::Overlong::Ss3};
    }
    if (!final) return NeedMore;
    // ESC [ or ESC O alone was Alt+[ or Alt+O; anything longer is a
    // sequence cut short and is dropped.
    if (bytes.size() == 2) return {2, AltKeyText(bytes[1])};
    return {bytes.size(), {}};
  }
  unsigned char c = bytes[1];
  if (c < 0x80) {
    std::string alt = AltKeyText(c);
    if (!alt.empty()) return {2, alt};
  }
  // No Alt form on the PC: the key itself.
  Step key = DecodeCharacter(decoder, bytes.substr(1), final);
  if (key.Length == 0) return NeedMore;
  return {key.Length + 1, key.Key};
}

// Inside a bracketed paste: text, line ends and tabs; the end marker.
Step DecodePasted(const KeyDecoder& decoder, std::string_view bytes,
                  bool final) {
  unsigned char b = bytes[0];
  if (b == EscByte) {
    if (bytes.starts_with(PasteEnd)) return {PasteEnd.size(), {}};
    if (!final && PasteEnd.starts_with(bytes)) return NeedMore;
    return {1, {}};
  }
  if (b == '\r') return {1, Keys::Enter};
  if (b == '\n') return {1, decoder.AfterCr ? "" : Keys::Enter};
  if (b == '\t') return {1, Keys::Tab};
  if (b < 0x20 || b == 0x7F) return {1, {}};
  return DecodeCharacter(decoder, bytes, final);
}

// Bytes of an overlong sequence being dropped: how many of them still
// belong to it, and whether it ended there.
size_t DroppedLength(KeyDecoder& decoder, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    ByteRole role = RoleIn(decoder.Dropping, bytes[i]);
    if (role == ByteRole::Inside) continue;
    decoder.Dropping = KeyDecoder::Overlong::None;
    return role == ByteRole::Final ? i + 1 : i;
  }
  return bytes.size();
}

// Bytes of an overlong sequence join the entry of its start, so that
// however long it is it stays one entry.
void AddDropped(std::vector<DecodedKey>& keys, std::string_view bytes) {
  if (!keys.empty() && keys.back().Key.empty() && !keys.back().Pasted) {
    keys.back().Bytes.append(bytes);
  } else {
    keys.push_back({{}, std::string(bytes)});
  }
}

std::vector<DecodedKey> DecodePending(KeyDecoder& decoder, bool final) {
  std::vector<DecodedKey> keys;
  const std::string_view pending = decoder.Pending;
  size_t at = 0;
  while (at < pending.size()) {
    std::string_view bytes = pending.substr(at);
    if (decoder.Dropping != KeyDecoder::Overlong::None) {
      size_t length = DroppedLength(decoder, bytes);
      if (length > 0) AddDropped(keys, bytes.substr(0, length));
      at += length;
      continue;
    }
    bool pasted = decoder.InPaste;
    Step step = pasted                ? DecodePasted(decoder, bytes, final)
                : bytes[0] == EscByte ? DecodeEscape(decoder, bytes, final)
                                      : DecodeCharacter(decoder, bytes, final);
    if (step.Length == 0) break;
    std::string_view used = bytes.substr(0, step.Length);
    at += step.Length;
    decoder.Dropping = step.StartsOverlong;
    if (used == PasteStart) {
      decoder.InPaste = true;
      decoder.PasteKeys = 0;
    }
    if (pasted && used == PasteEnd) decoder.InPaste = false;
    if (pasted && !step.Key.empty() && ++decoder.PasteKeys >= MaxPasteKeys)
      decoder.InPaste = false;
    // CR LF from a file or a paste is one line end; at a terminal LF is
    // Ctrl+J and comes on its own.
    decoder.AfterCr = (decoder.Piped || pasted) && used == "\r";
    keys.push_back({std::move(step.Key), std::string(used), pasted});
  }
  decoder.Pending.erase(0, at);
  if (final) decoder.Dropping = KeyDecoder::Overlong::None;
  return keys;
}

}  // namespace

void AddKeySequence(KeyDecoder& decoder, std::string_view bytes,
                    std::string key) {
  if (bytes.size() < 2 || bytes[0] != EscByte) return;
  decoder.Sequences.emplace(std::string(bytes), std::move(key));
}

std::vector<DecodedKey> DecodeKeys(KeyDecoder& decoder,
                                   std::string_view bytes) {
  decoder.Pending.append(bytes);
  return DecodePending(decoder, false);
}

bool DecoderWaiting(const KeyDecoder& decoder) {
  return !decoder.Pending.empty() ||
         decoder.Dropping != KeyDecoder::Overlong::None;
}

std::vector<DecodedKey> FlushKeyDecoder(KeyDecoder& decoder) {
  return DecodePending(decoder, true);
}

void EndPaste(KeyDecoder& decoder) {
  decoder.InPaste = false;
  decoder.PasteKeys = 0;
}

std::string CursorKeyText(CursorKey key, int modifier) {
  struct Codes {
    int Plain, Ctrl, Alt;
  };
  // Indexed by CursorKey.
  static constexpr Codes codes[] = {
      {72, 141, 152}, {80, 145, 160}, {75, 115, 155}, {77, 116, 157},
      {71, 119, 151}, {79, 117, 159}, {73, 132, 153}, {81, 118, 161},
      {82, 146, 162}, {83, 147, 163}};
  const Codes& code = codes[static_cast<int>(key)];
  return ExtendedKey(HasAlt(modifier)    ? code.Alt
                     : HasCtrl(modifier) ? code.Ctrl
                                         : code.Plain);
}

std::string FunctionKeyText(int number, int modifier) {
  // F1-F10 and F11-F12 lie in two separate ranges of PC codes, and the
  // later range orders its modified forms differently.
  int base, elevenBase;
  if (HasAlt(modifier)) {
    base = 104, elevenBase = 139;
  } else if (HasCtrl(modifier)) {
    base = 94, elevenBase = 137;
  } else if (HasShift(modifier)) {
    base = 84, elevenBase = 135;
  } else {
    base = 59, elevenBase = 133;
  }
  return ExtendedKey(number <= 10 ? base + number - 1
                                  : elevenBase + number - 11);
}

std::string AltKeyText(unsigned char ascii) {
  // PC scan codes of the main block, by unshifted US key.
  static constexpr std::string_view rows[] = {"qwertyuiop[]", "asdfghjkl;'`",
                                              "\\zxcvbnm,./"};
  static constexpr int rowStart[] = {16, 30, 43};
  static constexpr std::string_view shifted = "!@#$%^&*()_+{}:\"~|<>?";
  static constexpr std::string_view unshifted = "1234567890-=[];'`\\,./";
  char c = static_cast<char>(ascii);
  if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  if (size_t at = shifted.find(c); at != std::string_view::npos)
    c = unshifted[at];
  if (c >= '1' && c <= '9') return ExtendedKey(120 + c - '1');
  if (c == '0') return ExtendedKey(129);
  if (c == '-') return ExtendedKey(130);
  if (c == '=') return ExtendedKey(131);
  if (c == ' ') return " ";
  if (c == '\r') return ExtendedKey(28);
  if (c == '\t') return ExtendedKey(165);
  if (c == 0x7F || c == 0x08) return ExtendedKey(14);
  for (int row = 0; row < 3; ++row) {
    if (size_t at = rows[row].find(c); c != 0 && at != std::string_view::npos) {
      return ExtendedKey(rowStart[row] + static_cast<int>(at));
    }
  }
  return {};
}

void AddCommonSequences(KeyDecoder& decoder) {
  const std::string csi = "\x1b[", ss3 = "\x1bO";
  auto number = [](int n) { return std::to_string(n); };

  // Cursor keys by final letter: ESC [ A, ESC O A, ESC [ 1 ; m A.
  struct Lettered {
    char Final;
    CursorKey Key;
  };
  for (Lettered k : {Lettered{'A', CursorKey::Up},
                     {'B', CursorKey::Down},
                     {'C', CursorKey::Right},
                     {'D', CursorKey::Left},
                     {'H', CursorKey::Home},
                     {'F', CursorKey::End}}) {
    AddKeySequence(decoder, csi + k.Final, CursorKeyText(k.Key, 1));
    AddKeySequence(decoder, ss3 + k.Final, CursorKeyText(k.Key, 1));
    for (int m = 2; m <= 16; ++m) {
      AddKeySequence(decoder, csi + "1;" + number(m) + k.Final,
                     CursorKeyText(k.Key, m));
    }
    // rxvt: Shift as ESC [ a, Ctrl as ESC O a.
    if (k.Final <= 'D') {
      char lower = static_cast<char>(k.Final - 'A' + 'a');
      AddKeySequence(decoder, csi + lower, CursorKeyText(k.Key, 2));
      AddKeySequence(decoder, ss3 + lower, CursorKeyText(k.Key, 5));
    }
  }

  // VT220 editing keys and function keys, ESC [ n ~ with an optional
  // modifier, and rxvt's "$" (Shift), "^" (Ctrl), "@" (Ctrl+Shift).
  auto addTilde = [&](int n, auto keyText, int baseModifier) {
    auto with = [&](int m) {
      return keyText(CombineModifiers(baseModifier, m));
    };
    AddKeySequence(decoder, csi + number(n) + "~", with(1));
    for (int m = 2; m <= 16; ++m) {
      AddKeySequence(decoder, csi + number(n) + ";" + number(m) + "~", with(m));
    }
    AddKeySequence(decoder, csi + number(n) + "$", with(2));
    AddKeySequence(decoder, csi + number(n) + "^", with(5));
    AddKeySequence(decoder, csi + number(n) + "@", with(6));
  };
  struct Numbered {
    int Code;
    CursorKey Key;
  };
  for (Numbered k : {Numbered{1, CursorKey::Home},
                     {2, CursorKey::Ins},
                     {3, CursorKey::Del},
                     {4, CursorKey::End},
                     {5, CursorKey::PgUp},
                     {6, CursorKey::PgDn},
                     {7, CursorKey::Home},
                     {8, CursorKey::End}}) {
    addTilde(
        k.Code, [&](int m) { return CursorKeyText(k.Key, m); }, 1);
  }
  static constexpr int functionCodes[] = {11, 12, 13, 14, 15, 17,
                                          18, 19, 20, 21, 23, 24};
  for (int f = 1; f <= 12; ++f) {
    addTilde(
        functionCodes[f - 1], [&](int m) { return FunctionKeyText(f, m); }, 1);
  }
  // VT220's F13-F20, which rxvt and the Linux console send for
  // Shift+F3 to Shift+F10 (their Shift+F1 and F2 are F11 and F12).
  static constexpr int shiftedCodes[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int f = 3; f <= 10; ++f) {
    addTilde(
        shiftedCodes[f - 3], [&](int m) { return FunctionKeyText(f, m); }, 2);
  }

  // F1-F4 as SS3 P-S, with a modifier as ESC [ 1 ; m P or ESC O m P.
  for (int f = 1; f <= 4; ++f) {
    char final = static_cast<char>('P' + f - 1);
    AddKeySequence(decoder, ss3 + final, FunctionKeyText(f, 1));
    for (int m = 2; m <= 16; ++m) {
      AddKeySequence(decoder, csi + "1;" + number(m) + final,
                     FunctionKeyText(f, m));
      AddKeySequence(decoder, ss3 + number(m) + final, FunctionKeyText(f, m));
    }
  }
  // The Linux console's F1-F5.
  for (int f = 1; f <= 5; ++f) {
    AddKeySequence(decoder, csi + "[" + static_cast<char>('A' + f - 1),
                   FunctionKeyText(f, 1));
  }

  AddKeySequence(decoder, csi + "Z", Keys::ShiftTab);
  // The keypad in application mode types its characters.
  AddKeySequence(decoder, ss3 + "M", Keys::Enter);
  AddKeySequence(decoder, ss3 + "X", "=");
  const std::string_view keypad = "*+,-./0123456789";
  for (size_t i = 0; i < keypad.size(); ++i) {
    AddKeySequence(decoder, ss3 + static_cast<char>('j' + i),
                   std::string(1, keypad[i]));
  }
}
