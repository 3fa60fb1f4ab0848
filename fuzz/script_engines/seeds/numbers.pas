var n: integer; v: real; begin a := 999999999999999; b := a + 1; w := "" + b; n := 0 - 2147483647 - 1; w := n MOD 7; c := 0 * -1; w := c; v := 1/3*3; w := v + 0.00001 * 1; t := 007; w := t + 1; end;
