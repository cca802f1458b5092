; Test utility: writes UTILRUN.TXT in the current directory with two lines, its
; command tail as received (PSP 81h, leading blank included) and its current
; drive and directory ("D:\FS4"); says so on standard output and ends with 0.
%include "mz.inc"
        mov bx, cs
        mov ds, bx
        push ds
        push es
        pop ds
        mov es, bx
        mov si, 0x81
        xor cx, cx
        mov cl, [0x80]
        mov di, text
        rep movsb
        pop ds                          ; every segment is ours from here on
        mov ax, 0x0A0D
        stosw
        mov ah, 0x19                    ; current drive, 0 = A
        int 0x21
        add al, 'A'
        stosb
        mov ax, '\' << 8 | ':'
        stosw
        mov si, di
        mov ah, 0x47                    ; current directory of the current drive
        xor dl, dl
        int 0x21
        mov di, si                      ; to the end of the directory text
        xor al, al
        mov cx, 64
        repne scasb
        dec di                          ; back onto the NUL
        mov ax, 0x0A0D
        stosw
        mov [text_end], di
        mov dx, out_name
        mov ah, 0x3C
        xor cx, cx
        int 0x21
        jc create_failed
        mov bx, ax
        mov dx, text
        mov cx, [text_end]
        sub cx, text
        mov ah, 0x40
        int 0x21
        mov ah, 0x3E
        int 0x21
        mov dx, done
        mov ah, 0x09
        int 0x21
        mov ax, 0x4C00
        int 0x21
create_failed:
        mov dx, cannot
        mov ah, 0x09
        int 0x21
        mov ax, 0x4C01
        int 0x21

out_name db 'UTILRUN.TXT', 0
done    db 'Test utility: UTILRUN.TXT written', 13, 10, '$'
cannot  db 'Test utility: cannot create UTILRUN.TXT', 13, 10, '$'
text_end dw 0
text    times 256 db 0
image_end:
