; Test program that never ends: says so on standard output, then waits for
; the timer interrupt forever.
%include "mz.inc"
        mov bx, cs
        mov ds, bx
        mov dx, waiting
        mov ah, 0x09
        int 0x21
        sti
forever:
        hlt
        jmp forever

waiting db 'Test program: waiting forever', 13, 10, '$'
image_end:
