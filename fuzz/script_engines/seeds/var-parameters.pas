function field(var rec: string; n: integer): string; var p: integer; begin p := pos(";", rec); if n > 1 then result := field(copy(rec, (p + 1), 99), (n - 1)) else result := copy(rec, 1, (p - 1)); end;
function pre(var n: integer; var nn: integer; var x: string): string; begin result := "" + n + nn + max + x + xn + "n" + ax; nn := n; inc(n); end;
function ab(var b: string; var a: string): string; begin result := ab + a + b + IA{a} + SA[b]; end;
begin s := "a;bb;ccc;"; w := field(s, 2) + pre(1, 22, "q") + pre(a, b, "n x") + ab("x", "y") + ab(5, 6) + ab(TRUE, ""); end;
