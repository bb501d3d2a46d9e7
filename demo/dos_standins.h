// Stand-ins for the DOS programs a plot run calls, kept as the bytes of
// tiny .COM programs (loaded at 100h) with their assembly beside them.
// Each records what it received in C:\ARGS.TXT, so that a run can be
// checked after DOSBox has run it.  Used by the end-to-end tests and by
// `make plot-demo`.
#pragma once

#include <string>

// ACAD.COM, a stand-in for the CAD program: appends its command tail and
// CR LF to C:\ARGS.TXT.  Assembled from:
//   mov dx,name / mov ax,3D01h / int 21h / jnc opened   ; open to write
//   mov ah,3Ch / xor cx,cx / int 21h / jc done          ; else create
//   opened: mov bx,ax / mov ax,4202h / xor cx,cx / xor dx,dx / int 21h
//   mov cl,[80h] / xor ch,ch / mov dx,81h / mov ah,40h / int 21h
//   mov dx,crlf / mov cx,2 / mov ah,40h / int 21h / mov ah,3Eh / int 21h
//   done: mov ax,4C00h / int 21h
//   name db "C:\ARGS.TXT",0 / crlf db 13,10
inline const std::string AcadCom(
    "\xBA\x3D\x01\xB8\x01\x3D\xCD\x21\x73\x08\xB4\x3C\x31\xC9\xCD\x21"
    "\x72\x26\x89\xC3\xB8\x02\x42\x31\xC9\x31\xD2\xCD\x21\x8A\x0E\x80"
    "\x00\x30\xED\xBA\x81\x00\xB4\x40\xCD\x21\xBA\x49\x01\xB9\x02\x00"
    "\xB4\x40\xCD\x21\xB4\x3E\xCD\x21\xB8\x00\x4C\xCD\x21"
    "C:\\ARGS.TXT\x00\x0D\x0A",
    75);

// STOP2.COM: int 20h, which ends the program.
inline const std::string Stop2Com("\xCD\x20", 2);

// STOP2.COM that says it ran: appends "STOP2" and CR LF to C:\ARGS.TXT.
// Assembled from:
//   mov dx,name / mov ax,3D01h / int 21h / jnc opened   ; open to write
//   mov ah,3Ch / xor cx,cx / int 21h / jc done          ; else create
//   opened: mov bx,ax / mov ax,4202h / xor cx,cx / xor dx,dx / int 21h
//   mov dx,text / mov cx,7 / mov ah,40h / int 21h / mov ah,3Eh / int 21h
//   done: mov ax,4C00h / int 21h
//   name db "C:\ARGS.TXT",0 / text db "STOP2",13,10
inline const std::string Stop2RecordingCom(
    "\xBA\x30\x01\xB8\x01\x3D\xCD\x21\x73\x08\xB4\x3C\x31\xC9\xCD\x21"
    "\x72\x19\x89\xC3\xB8\x02\x42\x31\xC9\x31\xD2\xCD\x21\xBA\x3C\x01"
    "\xB9\x07\x00\xB4\x40\xCD\x21\xB4\x3E\xCD\x21\xB8\x00\x4C\xCD\x21"
    "C:\\ARGS.TXT\x00STOP2\r\n",
    67);

// RX1.BAT, a stand-in for the plot starter: "RX1 PRT" runs PRT.BAT of
// the current folder.
inline const std::string Rx1Bat =
    "@ECHO OFF\r\nREM Runs the batch file named, as RX1 PRT does.\r\n"
    "CALL %1\r\n";
