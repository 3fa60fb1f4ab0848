var Q, q: integer; begin q := 1; Q := 2; Total := q + Q; w := total + TOTAL; a := gÃû + 1; end;
