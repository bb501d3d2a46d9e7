// Turns the bytes a terminal (or a pipe) sends into PC key texts.
//
// The decoder is pure: bytes go in, keys come out, and nothing here
// reads a clock or a file descriptor.  Bytes that may still be the
// start of a longer sequence stay pending until more bytes arrive or
// the caller decides the wait is over (FlushKeyDecoder), which is how a
// lone Esc is told from the first byte of a cursor key.
//
// Decoding is linear in the input: a control sequence longer than
// MaxSequenceLength is no key and is dropped up to its end, so nothing
// pending ever grows beyond that.  A paste that the terminal marks as
// one (bracketed paste: ESC [ 200 ~ ... ESC [ 201 ~) comes out as text
// keys only, marked Pasted.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc/key_codes.h"
#include "console/terminal/locale_codeset.h"

struct DecodedKey {
  // The key text (keyboard.h); empty when the bytes were swallowed: an
  // unknown escape sequence, a character without a code page 437 form,
  // malformed UTF-8.
  std::string Key;
  // The bytes that made the key, as received.
  std::string Bytes;
  // Came between a bracketed paste's markers.
  bool Pasted = false;
};

// Longer than any sequence a terminal sends for a key: the longest,
// xterm's ESC [ 27 ; 16 ; 1114111 ~ or a CSI u form, has 17 bytes.
constexpr size_t MaxSequenceLength = 32;

// The markers around a bracketed paste (xterm; terminfo's PS and PE).
constexpr std::string_view PasteStart = "\x1b[200~";
constexpr std::string_view PasteEnd = "\x1b[201~";

// A paste whose end marker never comes (a terminal or a connection that
// lost it) ends after this many keys, as many as the keyboard buffer
// holds; the host also ends it after a quiet time (EndPaste).
constexpr size_t MaxPasteKeys = KeyBufferLimit;

struct KeyDecoder {
  // Escape sequence -> key text.  The first entry added for a sequence
  // wins, so terminfo's strings go in before the common forms.
  std::map<std::string, std::string, std::less<>> Sequences;
  // The terminal's erase character (termios VERASE), Backspace like ^H
  // and DEL whatever terminfo says the key sends; 0 when there is none.
  // Ctrl+Backspace (127) comes only from a sequence naming Ctrl.
  char EraseByte = 0;
  // Input is UTF-8 (the locale's codeset); otherwise bytes are those
  // of EightBitSet, or without one code page 437 as they are.
  bool Utf8 = true;
  LocaleCharset EightBitSet;
  // Input is a pipe or a file: no timing, so ESC followed by anything
  // other than "[" or "O" is Esc, and the byte after it a key of its
  // own.  A script gives Alt keys in the modifier form (ESC [ 45 ; 3 u).
  bool Piped = false;
  // Bytes received and not yet decoded.
  std::string Pending;
  // The last byte decoded was CR, so an LF right after it is the same
  // line end and not a second Enter.
  bool AfterCr = false;
  // Between the markers of a bracketed paste, and the keys it has made.
  bool InPaste = false;
  size_t PasteKeys = 0;
  // Dropping the rest of an overlong control sequence, up to its final
  // byte: ESC [ sequences, or ESC O ones (digits and ";" only).
  enum class Overlong { None, Csi, Ss3 };
  Overlong Dropping = Overlong::None;
};

// A decoder that knows the common xterm, VT220, rxvt, screen/tmux and
// Linux console sequences.  Add terminfo's sequences before calling
// this, or use MakeHostKeyDecoder (terminfo_keys.h).
void AddCommonSequences(KeyDecoder& decoder);

// Adds one sequence unless the decoder already has one for those bytes.
// Sequences that do not start with ESC, or are ESC alone, are ignored.
void AddKeySequence(KeyDecoder& decoder, std::string_view bytes,
                    std::string key);

// Decodes what it can of pending bytes plus the new ones.  A possible
// prefix of a longer sequence, or an incomplete UTF-8 character, stays
// pending.  Inside a bracketed paste only characters, Enter (CR, LF or
// CR LF) and Tab are keys; other control bytes, Esc among them, are
// dropped, so that pasted text cannot act as a command key.
std::vector<DecodedKey> DecodeKeys(KeyDecoder& decoder, std::string_view bytes);

// Whether the decoder holds bytes it may still make a key of, or is
// dropping an overlong sequence: the escape delay applies.
bool DecoderWaiting(const KeyDecoder& decoder);

// No more bytes are coming soon (the escape delay ran out, or the input
// ended): decodes the pending bytes as they stand.  A lone ESC becomes
// Esc, ESC and one more byte Alt with that key, an unfinished sequence
// is swallowed, and an overlong one counts as ended.  A paste goes on
// until its end marker.  Piped: a lone ESC is Esc.
std::vector<DecodedKey> FlushKeyDecoder(KeyDecoder& decoder);

// Ends a paste whose end marker has not come: what follows is keys
// again.  Nothing when no paste is going on.
void EndPaste(KeyDecoder& decoder);

// The PC key texts of modified keys, shared by the tables and the key
// names.  Modifiers as in xterm's parameter: 1 + Shift(1) + Alt(2) +
// Ctrl(4) + Meta(8); Meta counts as Alt.
enum class CursorKey { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del };
std::string CursorKeyText(CursorKey key, int modifier);
// Function keys 1 to 12.
std::string FunctionKeyText(int number, int modifier);
// Alt with an ASCII character: letters, digits, "-", "=" and the other
// keys of the PC's main block; empty when the PC has no code for it.
std::string AltKeyText(unsigned char ascii);
