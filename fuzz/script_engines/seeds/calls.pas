function fib(n: integer): integer; begin if n < 2 then result := n else result := fib(n - 1) + fib(n - 2); end;
procedure bump(var v: integer); begin v := v + 1; end;
function g(a, b: integer; c: string): string; begin result := c + a + b; end;
begin a := fib(10); bump(a); w := g(a, -3, "x") + g(strtoint("-2.50"), 1, 2); end;
