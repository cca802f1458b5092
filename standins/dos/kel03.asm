; Test compiler: "KEL03.EXE NAME.DAT" writes NAME.RPT in the current directory
; holding its command tail as received (PSP 81h, leading blank included), says
; so on standard output and ends with code 0.
%include "mz.inc"
        mov bx, cs
        mov ds, bx
        ; tail: copy PSP 81h (length at 80h) into our segment
        push ds
        push es
        pop ds
        mov es, bx
        mov si, 0x81
        xor cx, cx
        mov cl, [0x80]
        mov di, tail
        rep movsb
        pop ds                          ; every segment is ours from here on
        mov [tail_end], di
        ; report name: the first word of the tail up to its ".", then ".RPT"
        mov si, tail
skip:   cmp si, di
        je no_name
        cmp byte [si], ' '
        jne found
        inc si
        jmp skip
found:  mov di, name
base:   cmp si, [tail_end]
        je add_ext
        mov al, [si]
        cmp al, '.'
        je add_ext
        cmp al, ' '
        je add_ext
        mov [di], al
        inc si
        inc di
        jmp base
add_ext:
        mov si, rpt_ext
        mov cx, 5                       ; ".RPT" and its NUL
        rep movsb
        mov dx, name
        mov ah, 0x3C                    ; create file
        xor cx, cx
        int 0x21
        jc create_failed
        mov bx, ax
        mov dx, tail
        mov cx, [tail_end]
        sub cx, tail
        mov ah, 0x40                    ; write the tail
        int 0x21
        mov dx, crlf
        mov cx, 2
        mov ah, 0x40
        int 0x21
        mov ah, 0x3E                    ; close
        int 0x21
        mov dx, done
        mov ah, 0x09
        int 0x21
        mov ax, 0x4C00
        int 0x21
no_name:
        mov dx, usage
        jmp fail
create_failed:
        mov dx, cannot
fail:   mov ah, 0x09
        int 0x21
        mov ax, 0x4C01
        int 0x21

rpt_ext db '.RPT', 0
crlf    db 13, 10
done    db 'KEL03 test compiler: report written', 13, 10, '$'
usage   db 'KEL03 test compiler: no source file named', 13, 10, '$'
cannot  db 'KEL03 test compiler: cannot create the report', 13, 10, '$'
tail_end dw 0
tail    times 128 db 0
name    times 140 db 0
image_end:
